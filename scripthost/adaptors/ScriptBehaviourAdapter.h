#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the engine's script-component base. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class ScriptBehaviourAdapter final : public AdaptorBindingOf<ScriptBehaviourAdapter> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.ScriptBehaviourAdapter"; }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Of<platform::engine::Component>("Engine.ScriptBehaviour");
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
