#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the asynchronous state-machine interface. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class IAsyncStateMachineAdaptor final : public AdaptorBindingOf<IAsyncStateMachineAdaptor> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.IAsyncStateMachineAdaptor"; }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Named("System.Runtime.CompilerServices.IAsyncStateMachine");
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
