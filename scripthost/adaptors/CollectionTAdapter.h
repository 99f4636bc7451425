#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the class library's base collection class of T, one per element type T (a type word).
// Its instance objects forward to the interpreted members once the adaptor bodies are in; for now they carry the
// instance.
template <class T>
class CollectionTAdapter final : public AdaptorBindingOf<CollectionTAdapter<T>> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return HostType::Generic("IL.CollectionTAdapter`1", {T::Managed()}); }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Named(HostType::Generic("System.Collections.ObjectModel.Collection`1", {T::Managed()}));
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
