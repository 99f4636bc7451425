#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adaptors/AdaptorElement.h"
#include "adaptors/AdaptorMethods.h"
#include "adaptors/NonGenericEnumerator.h"
#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IEnumerableT.h"

namespace IL {

// The cross-binding adaptor for sequences and enumerators of T, one per element type T (a type
// word). Its instance object is at once the sequence and an enumerator. Every member does
// nothing, or answers false, none or T's zero, where the class lacks it. The generic Current and
// GetEnumerator are the explicit implementations of the generic interface, else the public ones
// of those names (the common way to write them); results must be a T and an enumerator of T.
template <class T>
class IEnumerableTAdapter final : public AdaptorBindingOf<IEnumerableTAdapter<T>> {
public:
    using E = AdaptorElement<T>;
    using Item = typename E::Type;

    class Adaptor : public AdaptorObject,
                    public System::Generic::IEnumerableT<Item>,
                    public System::Generic::IEnumeratorT<Item> {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            m_appdomain = &r_appdomain;
            m_instance = std::move(r_instance);
            const AdaptorMethods methods(r_appdomain, m_instance);
            m_methodGetCurrent = methods.ExactOr("get_Current", "System.Collections.IEnumerator.get_Current", 0);
            m_methodDispose = methods.ExactOr("Dispose", "System.IDisposable.Dispose", 0);
            m_methodMoveNext = methods.Exact("MoveNext", 0);
            m_methodReset = methods.Exact("Reset", 0);
            m_methodGetCurrentT = GenericMember(methods, "get_Current");
            m_methodGetEnumerator = NonGenericGetEnumerator(methods);
            m_methodGetEnumeratorT = GenericMember(methods, "GetEnumerator");
        }

        platform::clr::Value Current() override {
            if (!m_methodGetCurrent) return {};
            return Methods().Call(m_methodGetCurrent);
        }
        Item CurrentT() override {
            if (!m_methodGetCurrentT) return E::Default();
            return E::FromResult(*m_appdomain, Methods().Call(m_methodGetCurrentT));
        }
        void Dispose() override {
            if (m_methodDispose) Methods().Call(m_methodDispose);
        }
        bool MoveNext() override { return m_methodMoveNext && Methods().template CallValue<bool>(m_methodMoveNext); }
        void Reset() override {
            if (m_methodReset) Methods().Call(m_methodReset);
        }
        std::shared_ptr<System::IEnumerator> GetEnumerator() override {
            if (!m_methodGetEnumerator) return nullptr;
            return NonGenericEnumerator::Of(Methods(), m_methodGetEnumerator);
        }
        std::shared_ptr<System::Generic::IEnumeratorT<Item>> GetEnumeratorT() override {
            if (!m_methodGetEnumeratorT) return nullptr;
            return EnumeratorOf(Methods(), m_methodGetEnumeratorT);
        }

    private:
        AdaptorMethods Methods() const { return AdaptorMethods(*m_appdomain, m_instance); }

        platform::clr::MethodHandle m_methodGetCurrent;
        platform::clr::MethodHandle m_methodDispose;
        platform::clr::MethodHandle m_methodMoveNext;
        platform::clr::MethodHandle m_methodReset;
        platform::clr::MethodHandle m_methodGetCurrentT;
        platform::clr::MethodHandle m_methodGetEnumerator;
        platform::clr::MethodHandle m_methodGetEnumeratorT;
    };

    // A member of the generic interface: its explicit implementation (">.name"), else the public
    // parameterless member of that name.
    static platform::clr::MethodHandle GenericMember(const AdaptorMethods& r_methods, const std::string& r_name) {
        if (platform::clr::MethodHandle found = r_methods.Search(">." + r_name, 0)) return found;
        return r_methods.Exact(r_name, 0);
    }
    static platform::clr::MethodHandle NonGenericGetEnumerator(const AdaptorMethods& r_methods) {
        return r_methods.ExactOr("GetEnumerator", "System.Collections.IEnumerable.GetEnumerator", 0);
    }
    // The enumerator of T that r_getEnumerator gives, as host code walks it (NonGenericEnumerator's
    // rules); none for none.
    static std::shared_ptr<System::Generic::IEnumeratorT<Item>> EnumeratorOf(
        const AdaptorMethods& r_methods, platform::clr::MethodHandle r_getEnumerator) {
        platform::clr::ManagedRef enumerator =
            AdaptorResults::Enumerator(r_methods.domain(), r_methods.Call(r_getEnumerator), E::EnumeratorInterface());
        if (!enumerator) return nullptr;
        return NonGenericEnumerator::Face<System::Generic::IEnumeratorT<Item>>(
            r_methods.domain(), enumerator, [&] { return std::make_shared<Adaptor>(r_methods.domain(), enumerator); });
    }

    static std::string Name() { return HostType::Generic("IL.IEnumerableTAdapter`1", {T::Managed()}); }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named(HostType::Generic("System.Collections.Generic.IEnumerable`1", {T::Managed()})),
                HostType::Named(HostType::Generic("System.Collections.Generic.IEnumerator`1", {T::Managed()}))};
    }
};

}  // namespace IL
