#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IAsyncStateMachine.h"

namespace IL {

// The cross-binding adaptor for async methods' state machines: host code steps an interpreted
// state machine through MoveNext. Both members do nothing where the class lacks them, and an
// instance object never initialised forwards nothing.
class IAsyncStateMachineAdaptor final : public AdaptorBindingOf<IAsyncStateMachineAdaptor> {
public:
    class Adaptor : public AdaptorObject, public System::IAsyncStateMachine {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);

        void MoveNext() override;
        void SetStateMachine(const platform::clr::Value& r_stateMachine) override;

    private:
        platform::clr::MethodHandle m_methodMoveNext;
        platform::clr::MethodHandle m_methodSetStateMachine;
    };

    static std::string Name() { return "IL.IAsyncStateMachineAdaptor"; }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Named("System.Runtime.CompilerServices.IAsyncStateMachine");
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
