/*
 * Collects scenes and assets in memory, then lays them out as one bundle. The typed Add methods
 * turn their input into bytes and pass through AddAsset, and each returns the writer so that calls
 * can be chained. Bytes does the layout without changing the writer, and WriteFile puts that
 * result on disk.
 */
#include "platform/engine/BundleWriter.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/engine/Bundle.h"
#include "platform/engine/ByteWriter.h"

namespace platform::engine {

BundleWriter& BundleWriter::AddText(std::string r_name, std::string_view r_text) {
    return AddAsset(std::move(r_name), "TextAsset", std::vector<std::uint8_t>(r_text.begin(), r_text.end()));
}

BundleWriter& BundleWriter::AddPrefab(std::string r_name, std::string_view r_json) {
    return AddAsset(std::move(r_name), "Prefab", std::vector<std::uint8_t>(r_json.begin(), r_json.end()));
}

BundleWriter& BundleWriter::AddBytes(std::string r_name, std::span<const std::uint8_t> r_bytes) {
    return AddAsset(std::move(r_name), "TextAsset", std::vector<std::uint8_t>(r_bytes.begin(), r_bytes.end()));
}

BundleWriter& BundleWriter::AddManifest(std::string r_name, const BundleManifest::Lists& r_lists) {
    return AddAsset(std::move(r_name), "AssetBundleManifest", BundleManifest::Encode(r_lists));
}

BundleWriter& BundleWriter::AddAsset(std::string r_name, std::string r_typeName, std::vector<std::uint8_t> r_data) {
    m_assets.push_back({std::move(r_name), std::move(r_typeName), std::move(r_data)});
    return *this;
}

BundleWriter& BundleWriter::AddScene(std::string r_scene) {
    m_scenes.push_back(std::move(r_scene));
    return *this;
}

std::vector<std::uint8_t> BundleWriter::Bytes() const {
    ByteWriter index;
    index.Text(m_name);
    // Holding at least one scene is what sets the scene flag, bit 0.
    index.Write(static_cast<std::uint8_t>(m_scenes.empty() ? 0 : 1));
    index.Write(static_cast<std::uint32_t>(m_scenes.size()));
    for (const auto& scene : m_scenes) index.Text(scene);
    index.Write(static_cast<std::uint32_t>(m_assets.size()));
    // Offsets count from the start of the blob area, so the index length does not affect them:
    // assets of 5 and 3 bytes get offsets 0 and 5.
    std::uint64_t offset = 0;
    for (const auto& asset : m_assets) {
        index.Text(asset.name);
        index.Text(asset.type);
        index.Write(offset);
        index.Write(static_cast<std::uint64_t>(asset.data.size()));
        offset += asset.data.size();
    }
    ByteWriter out;
    out.Raw(std::span(reinterpret_cast<const std::uint8_t*>(Bundle::kMagic.data()), Bundle::kMagic.size()));
    out.Write(Bundle::kVersion);
    // The index length comes before the index, which is why the index is built in a writer of its
    // own first.
    out.Write(static_cast<std::uint32_t>(index.bytes().size()));
    out.Raw(index.bytes());
    // The data must follow in the same order as the index loop, with no padding, or the recorded
    // offsets would point at other assets' bytes.
    for (const auto& asset : m_assets) out.Raw(asset.data);
    return std::move(out.bytes());
}

void BundleWriter::WriteFile(const std::string& r_path) const {
    const std::filesystem::path path(r_path);
    // A bare file name has no parent path, so no folder is made for it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const std::vector<std::uint8_t> bytes = Bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check below also catches a write that fails this
    // late.
    out.close();
    if (!out) throw std::runtime_error("could not write the bundle " + r_path);
}

}  // namespace platform::engine
