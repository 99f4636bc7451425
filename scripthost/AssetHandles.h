#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "content/res/IAssetLoader.h"
#include "platform/engine/EngineType.h"
#include "scripthost/HostHandles.h"

namespace IL {

// How loaders' assets and the engine types of their loads cross to managed code: assets as
// numbers in HostHandles (0 for none), types by their engine name (none for any type).
struct AssetHandles {
    static VORODE::SystemType TypeOf(const std::optional<std::string>& r_type) {
        // A managed type that is no engine asset matches nothing, which no descriptor of the engine does.
        static const platform::engine::EngineType kNoEngineType{"<not an engine type>", nullptr};
        if (!r_type) return nullptr;
        const platform::engine::EngineType* type = platform::engine::EngineType::Find(*r_type);
        return type != nullptr ? type : &kNoEngineType;
    }
    static std::int64_t HandleOf(const VORODE::Asset& r_asset) { return r_asset ? HostHandles::Take(r_asset) : 0; }
    static std::int64_t HandleOf(const VORODE::AssetArray& r_all) { return r_all ? HostHandles::Take(r_all) : 0; }
};

}  // namespace IL
