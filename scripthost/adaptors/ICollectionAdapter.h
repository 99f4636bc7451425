#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the non-generic collection interface. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class ICollectionAdapter final : public AdaptorBindingOf<ICollectionAdapter> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.ICollectionAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("System.Collections.ICollection"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
