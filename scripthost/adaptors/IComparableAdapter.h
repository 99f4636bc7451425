#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the non-generic comparison interface. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class IComparableAdapter final : public AdaptorBindingOf<IComparableAdapter> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.IComparableAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("System.IComparable"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
