#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for frame routines: the enumerator of objects and the non-generic enumerator. Its instance
// objects forward to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class RoutineAdapter final : public AdaptorBindingOf<RoutineAdapter> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.RoutineAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named("System.Collections.Generic.IEnumerator`1[System.Object]"),
                HostType::Named("System.Collections.IEnumerator")};
    }
};

}  // namespace IL
