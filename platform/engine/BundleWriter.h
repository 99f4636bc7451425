#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/BundleManifest.h"

namespace platform::engine {

// Writes bundles in the store's format (see Bundle.h), for tests, benchmarks and the demo.
class BundleWriter {
public:
    explicit BundleWriter(std::string r_bundleName) : m_name(std::move(r_bundleName)) {}

    BundleWriter& AddText(std::string r_name, std::string_view r_text);
    BundleWriter& AddBytes(std::string r_name, std::span<const std::uint8_t> r_bytes);
    // An object template from its JSON text (see Prefab.h).
    BundleWriter& AddPrefab(std::string r_name, std::string_view r_json);
    BundleWriter& AddManifest(std::string r_name, const BundleManifest::Lists& r_lists);
    // Any type name, known to the store or not.
    BundleWriter& AddAsset(std::string r_name, std::string r_typeName, std::vector<std::uint8_t> r_data);
    // Makes this a scene bundle holding the scene.
    BundleWriter& AddScene(std::string r_scene);

    std::vector<std::uint8_t> Bytes() const;
    // Writes the bundle to r_path, making its folders; throws std::runtime_error when it cannot.
    void WriteFile(const std::string& r_path) const;

private:
    struct Asset {
        std::string name;
        std::string type;
        std::vector<std::uint8_t> data;
    };
    std::string m_name;
    std::vector<std::string> m_scenes;
    std::vector<Asset> m_assets;
};

}  // namespace platform::engine
