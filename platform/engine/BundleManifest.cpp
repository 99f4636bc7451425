/*
 * Keeps the dependency lists in build order and finds one by bundle name through a hash index of
 * positions. Encode and Decode are two halves of one byte layout, so a change to either needs the
 * same change in the other. Decode builds the lists completely before it constructs the manifest,
 * so damaged bytes give null and no half-filled object.
 */
#include "platform/engine/BundleManifest.h"

#include "platform/engine/ByteReader.h"
#include "platform/engine/ByteWriter.h"

namespace platform::engine {

BundleManifest::BundleManifest(std::string r_name, Lists r_lists)
    : Object(std::move(r_name)), m_lists(std::move(r_lists)) {
    // emplace keeps the first position when a bundle name occurs twice, so lookups answer from the
    // earlier list.
    for (std::size_t i = 0; i < m_lists.size(); ++i) m_index.emplace(m_lists[i].first, i);
}

const std::vector<std::string>& BundleManifest::Dependencies(std::string_view r_bundle) const {
    static const std::vector<std::string> kNone;
    auto found = m_index.find(std::string(r_bundle));
    return found == m_index.end() ? kNone : m_lists[found->second].second;
}

std::vector<std::string> BundleManifest::AllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(m_lists.size());
    for (const auto& entry : m_lists) names.push_back(entry.first);
    return names;
}

std::vector<std::uint8_t> BundleManifest::Encode(const Lists& r_lists) {
    ByteWriter out;
    out.Write(static_cast<std::uint32_t>(r_lists.size()));
    for (const auto& [bundle, dependencies] : r_lists) {
        out.Text(bundle);
        out.Write(static_cast<std::uint32_t>(dependencies.size()));
        for (const auto& dependency : dependencies) out.Text(dependency);
    }
    return std::move(out.bytes());
}

std::shared_ptr<BundleManifest> BundleManifest::Decode(std::string r_name, std::span<const std::uint8_t> r_bytes) {
    ByteReader in(r_bytes);
    Lists lists;
    // An entry takes at least 8 bytes: a u32 name length and a u32 dependency count. With 20 bytes
    // left, a count of 3 fails since 20 / 8 = 2.
    const std::uint32_t count = in.Count(8);
    lists.reserve(count);
    for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
        std::string bundle = in.Text();
        const std::uint32_t dependencyCount = in.Count(4);
        std::vector<std::string> dependencies;
        dependencies.reserve(dependencyCount);
        for (std::uint32_t d = 0; d < dependencyCount && in.ok(); ++d) dependencies.push_back(in.Text());
        lists.emplace_back(std::move(bundle), std::move(dependencies));
    }
    // Leftover bytes also refuse the data.
    if (!in.ok() || in.remaining() != 0) return nullptr;
    return std::make_shared<BundleManifest>(std::move(r_name), std::move(lists));
}

}  // namespace platform::engine
