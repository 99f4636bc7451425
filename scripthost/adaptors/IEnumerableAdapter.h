#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the non-generic enumerable and the enumerable of objects. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class IEnumerableAdapter final : public AdaptorBindingOf<IEnumerableAdapter> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.IEnumerableAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named("System.Collections.IEnumerable"),
                HostType::Named("System.Collections.Generic.IEnumerable`1[System.Object]")};
    }
};

}  // namespace IL
