#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IEnumerableT.h"

namespace IL {

// The cross-binding adaptor for non-generic sequences (and sequences of objects). Its instance
// object is at once the sequence and an enumerator, as interpreted classes often are: every
// member runs the interpreted one (plain or explicit) and does nothing, or answers false or none,
// where the class lacks it. An enumerator that GetEnumerator gives must be an enumerator (of
// objects, for the generic form), else it is an invalid cast.
class IEnumerableAdapter final : public AdaptorBindingOf<IEnumerableAdapter> {
public:
    class Adaptor : public AdaptorObject,
                    public System::Generic::IEnumerableT<platform::clr::Value>,
                    public System::Generic::IEnumeratorT<platform::clr::Value> {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);

        platform::clr::Value Current() override;
        platform::clr::Value CurrentT() override { return Current(); }
        void Dispose() override;
        bool MoveNext() override;
        void Reset() override;
        std::shared_ptr<System::IEnumerator> GetEnumerator() override;
        std::shared_ptr<System::Generic::IEnumeratorT<platform::clr::Value>> GetEnumeratorT() override;

    private:
        platform::clr::MethodHandle m_methodGetCurrent;
        platform::clr::MethodHandle m_methodDispose;
        platform::clr::MethodHandle m_methodMoveNext;
        platform::clr::MethodHandle m_methodReset;
        platform::clr::MethodHandle m_methodGetEnumerator;
        platform::clr::MethodHandle m_methodGetEnumeratorObject;
    };

    static std::string Name() { return "IL.IEnumerableAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named("System.Collections.IEnumerable"),
                HostType::Named("System.Collections.Generic.IEnumerable`1[System.Object]")};
    }
};

}  // namespace IL
