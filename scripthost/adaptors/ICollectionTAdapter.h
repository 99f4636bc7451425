#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the collection interface of T, one per element type T (a type word). Its instance
// objects forward to the interpreted members once the adaptor bodies are in; for now they carry
// the instance.
template <class T>
class ICollectionTAdapter final : public AdaptorBindingOf<ICollectionTAdapter<T>> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return HostType::Generic("IL.ICollectionTAdapter`1", {T::Managed()}); }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Named(HostType::Generic("System.Collections.Generic.ICollection`1", {T::Managed()}));
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
