#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/dispatch/AGameThread.h"
#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the worker-thread base. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class AGameThreadAdapter final : public AdaptorBindingOf<AGameThreadAdapter> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.AGameThreadAdapter"; }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Of<VORODE::AGameThread>("VORODE.AGameThread");
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
