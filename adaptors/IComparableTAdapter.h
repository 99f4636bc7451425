#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adaptors/AdaptorElement.h"
#include "adaptors/AdaptorMethods.h"
#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IComparableT.h"

namespace IL {

// The cross-binding adaptor for the ordering against another T, one per element type T (a type
// word): CompareTo(T) runs the interpreted one (the typed overload before CompareTo(object));
// a class without one gives a null-reference error.
template <class T>
class IComparableTAdapter final : public AdaptorBindingOf<IComparableTAdapter<T>> {
public:
    using E = AdaptorElement<T>;
    using Item = typename E::Type;

    class Adaptor : public AdaptorObject, public System::Generic::IComparableT<Item> {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            m_appdomain = &r_appdomain;
            m_instance = std::move(r_instance);
            m_methodCompareTo =
                AdaptorMethods(r_appdomain, m_instance).SearchPreferring("CompareTo", 1, "System.Object");
        }
        int CompareTo(const Item& r_other) override {
            const platform::clr::Value args[] = {E::Box(r_other)};
            return AdaptorMethods(*m_appdomain, m_instance).CallValue<std::int32_t>(m_methodCompareTo, args);
        }

    private:
        platform::clr::MethodHandle m_methodCompareTo;
    };

    static std::string Name() { return HostType::Generic("IL.IComparableTAdapter`1", {T::Managed()}); }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named(HostType::Generic("System.IComparable`1", {T::Managed()}))};
    }
};

}  // namespace IL
