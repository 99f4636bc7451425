#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the listener interface of interpreted UI classes. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class IScriptBehaviourListenerAdapter final : public AdaptorBindingOf<IScriptBehaviourListenerAdapter> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.IScriptBehaviourListenerAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("GAME.IScriptBehaviourListener"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
