#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"
#include "scripthost/types/TypeWords.h"

namespace IL {

// The cross-binding adaptor for the equality comparer over interpreted instances. Its instance objects forward
// to the interpreted members once the adaptor bodies are in; for now they carry the instance.
class IEqualityComparerAdaptor final : public AdaptorBindingOf<IEqualityComparerAdaptor> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return "IL.IEqualityComparerAdaptor"; }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Named(HostType::Generic("System.Collections.Generic.IEqualityComparer`1",
                                                 {words::InterpretedInstance::Managed()}));
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
