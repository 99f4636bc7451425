#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the deep-link listener interface. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class IBranchIOListenerAdaptor final : public AdaptorBindingOf<IBranchIOListenerAdaptor> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.IBranchIOListenerAdaptor"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("GAME.BranchIO+Listener"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
