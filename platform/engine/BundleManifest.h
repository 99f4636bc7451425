#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace platform::engine {

// The asset that records, per bundle name, every bundle it depends on (in the order the build
// wrote them). Stored in a bundle as: u32 count, then per bundle its name and a u32 count of
// dependency names (texts are u32 byte length + UTF-8, little-endian throughout).
class BundleManifest final : public Object {
public:
    using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;

    BundleManifest(std::string r_name, Lists r_lists);

    static const EngineType& StaticType();
    const EngineType& type() const override { return StaticType(); }

    // The dependency list of a bundle; empty for a name the manifest does not hold.
    const std::vector<std::string>& Dependencies(std::string_view r_bundle) const;
    std::vector<std::string> AllAssetBundles() const;

    static std::vector<std::uint8_t> Encode(const Lists& r_lists);
    // None when the bytes are not a manifest.
    static std::shared_ptr<BundleManifest> Decode(std::string r_name, std::span<const std::uint8_t> r_bytes);

private:
    Lists m_lists;
    std::unordered_map<std::string, std::size_t> m_index;
};

}  // namespace platform::engine
