#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IEnumeratorT.h"

namespace IL {

// The cross-binding adaptor for frame routines: an interpreted enumerator of objects (an iterator
// method's state machine) that the host steps once per frame. MoveNext goes the guarded way, so a
// routine that throws is logged once and ends as if finished; a missing Current, Dispose or Reset
// does nothing (Current answers none).
class RoutineAdapter final : public AdaptorBindingOf<RoutineAdapter> {
public:
    class Adaptor : public AdaptorObject, public System::Generic::IEnumeratorT<platform::clr::Value> {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);

        platform::clr::Value CurrentT() override { return Current(); }
        platform::clr::Value Current() override;
        void Dispose() override;
        bool MoveNext() override;
        void Reset() override;

    private:
        platform::clr::MethodHandle m_methodGetCurrent;
        platform::clr::MethodHandle m_methodDispose;
        platform::clr::MethodHandle m_methodMoveNext;
        platform::clr::MethodHandle m_methodReset;
    };

    static std::string Name() { return "IL.RoutineAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named("System.Collections.Generic.IEnumerator`1[System.Object]"),
                HostType::Named("System.Collections.IEnumerator")};
    }
};

}  // namespace IL
