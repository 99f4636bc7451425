#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the enumerable and the enumerator of T, one per element type T (a type word). Its
// instance objects forward to the interpreted members once the adaptor bodies are in; for now they carry the instance.
template <class T>
class IEnumerableTAdapter final : public AdaptorBindingOf<IEnumerableTAdapter<T>> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
    };

    static std::string Name() { return HostType::Generic("IL.IEnumerableTAdapter`1", {T::Managed()}); }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named(HostType::Generic("System.Collections.Generic.IEnumerable`1", {T::Managed()})),
                HostType::Named(HostType::Generic("System.Collections.Generic.IEnumerator`1", {T::Managed()}))};
    }
};

}  // namespace IL
