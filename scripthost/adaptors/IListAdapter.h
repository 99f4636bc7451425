#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the non-generic list interface. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class IListAdapter final : public AdaptorBindingOf<IListAdapter> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.IListAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("System.Collections.IList"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
