#pragma once

#include <string_view>

namespace platform::engine {

// The run-time type of an engine object: a name and a base. Descriptors are static and compared
// by address; "no descriptor" (nullptr) means any type where an operation takes one.
struct EngineType {
    std::string_view name;
    const EngineType* base = nullptr;

    // True when this type is r_other or derives from it.
    bool Is(const EngineType& r_other) const {
        for (const EngineType* type = this; type != nullptr; type = type->base)
            if (type == &r_other) return true;
        return false;
    }
    // The asset types the engine knows, by name ("Object", "TextAsset", "AssetBundleManifest");
    // nullptr for an unknown name.
    static const EngineType* Find(std::string_view r_name);
};

}  // namespace platform::engine
