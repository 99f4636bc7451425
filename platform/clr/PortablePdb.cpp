#include "platform/clr/PortablePdb.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::clr {
namespace {

// Little-endian reads that answer nothing past the end instead of reading it.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> r_bytes) : m_bytes(r_bytes) {}

    bool Has(std::size_t r_offset, std::size_t r_size) const {
        return r_offset <= m_bytes.size() && r_size <= m_bytes.size() - r_offset;
    }
    std::optional<std::uint16_t> U16(std::size_t r_offset) const {
        if (!Has(r_offset, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(m_bytes[r_offset] | (m_bytes[r_offset + 1] << 8));
    }
    std::optional<std::uint32_t> U32(std::size_t r_offset) const {
        if (!Has(r_offset, 4)) return std::nullopt;
        return static_cast<std::uint32_t>(m_bytes[r_offset]) |
               (static_cast<std::uint32_t>(m_bytes[r_offset + 1]) << 8) |
               (static_cast<std::uint32_t>(m_bytes[r_offset + 2]) << 16) |
               (static_cast<std::uint32_t>(m_bytes[r_offset + 3]) << 24);
    }
    std::span<const std::uint8_t> Bytes(std::size_t r_offset, std::size_t r_size) const {
        return m_bytes.subspan(r_offset, r_size);  // only after Has
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

// The 16-byte GUID and 4-byte stamp that tie a portable pdb to its image.
struct PdbId {
    std::array<std::uint8_t, 16> guid{};
    std::uint32_t stamp = 0;
    bool operator==(const PdbId&) const = default;
};

constexpr std::uint32_t kCodeView = 2;
constexpr std::uint16_t kPortableMinorVersion = 0x504D;  // "PM"
constexpr std::size_t kDebugDirectoryIndex = 6;

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

std::optional<std::size_t> FileOffset(const std::vector<Section>& r_sections, std::uint32_t r_rva) {
    for (const Section& section : r_sections) {
        std::uint32_t span = std::max(section.virtualSize, section.rawSize);
        if (r_rva >= section.virtualAddress && r_rva - section.virtualAddress < span)
            return static_cast<std::size_t>(r_rva - section.virtualAddress) + section.rawOffset;
    }
    return std::nullopt;
}

// The ids named by the image's CodeView entries for portable pdbs, or why there are none.
std::variant<std::vector<PdbId>, std::string> ImageIds(std::span<const std::uint8_t> r_image) {
    Reader image(r_image);
    if (!image.Has(0, 2) || r_image[0] != 'M' || r_image[1] != 'Z') return std::string("image is not a PE file");
    auto peOffset = image.U32(0x3C);
    if (!peOffset || !image.Has(*peOffset, 24) || std::memcmp(r_image.data() + *peOffset, "PE\0\0", 4) != 0)
        return std::string("image is not a PE file");
    std::size_t coff = *peOffset + 4;
    auto sectionCount = image.U16(coff + 2);
    auto optionalSize = image.U16(coff + 16);
    std::size_t optional = coff + 20;
    auto magic = image.U16(optional);
    if (!sectionCount || !optionalSize || !magic) return std::string("image headers are cut short");
    bool plus = *magic == 0x20B;
    if (!plus && *magic != 0x10B) return std::string("image has an unknown optional header");
    auto directoryCount = image.U32(optional + (plus ? 108 : 92));
    std::size_t directories = optional + (plus ? 112 : 96);
    if (!directoryCount || *directoryCount <= kDebugDirectoryIndex) return std::string("image has no debug directory");
    auto debugRva = image.U32(directories + kDebugDirectoryIndex * 8);
    auto debugSize = image.U32(directories + kDebugDirectoryIndex * 8 + 4);
    if (!debugRva || !debugSize || *debugRva == 0 || *debugSize == 0)
        return std::string("image has no debug directory");

    std::vector<Section> sections;
    std::size_t table = optional + *optionalSize;
    for (std::uint16_t i = 0; i < *sectionCount; ++i) {
        std::size_t at = table + static_cast<std::size_t>(i) * 40;
        auto virtualSize = image.U32(at + 8), virtualAddress = image.U32(at + 12), rawSize = image.U32(at + 16),
             rawOffset = image.U32(at + 20);
        if (!virtualSize || !virtualAddress || !rawSize || !rawOffset)
            return std::string("image sections are cut short");
        sections.push_back(Section{*virtualAddress, *virtualSize, *rawSize, *rawOffset});
    }
    auto entries = FileOffset(sections, *debugRva);
    if (!entries) return std::string("image debug directory is outside its sections");

    std::vector<PdbId> ids;
    for (std::size_t entry = *entries; entry + 28 <= *entries + *debugSize; entry += 28) {
        auto stamp = image.U32(entry + 4);
        auto minor = image.U16(entry + 10);
        auto type = image.U32(entry + 12);
        auto dataSize = image.U32(entry + 16);
        auto dataOffset = image.U32(entry + 24);
        if (!stamp || !minor || !type || !dataSize || !dataOffset)
            return std::string("image debug directory is cut short");
        if (*type != kCodeView || *minor != kPortableMinorVersion) continue;
        if (*dataSize < 24 || !image.Has(*dataOffset, 24) || std::memcmp(r_image.data() + *dataOffset, "RSDS", 4) != 0)
            return std::string("image CodeView entry is unreadable");
        PdbId id;
        std::copy_n(r_image.data() + *dataOffset + 4, 16, id.guid.begin());
        id.stamp = *stamp;
        ids.push_back(id);
    }
    if (ids.empty()) return std::string("image names no portable pdb");
    return ids;
}

std::variant<PdbId, std::string> SymbolsId(std::span<const std::uint8_t> r_symbols) {
    Reader pdb(r_symbols);
    if (r_symbols.empty()) return std::string("symbols are empty");
    auto signature = pdb.U32(0);
    if (!signature || *signature != 0x424A5342) return std::string("symbols are not portable pdb metadata");
    auto versionLength = pdb.U32(12);
    if (!versionLength || *versionLength > 255 || !pdb.Has(16, *versionLength))
        return std::string("symbols metadata header is cut short");
    auto version = pdb.Bytes(16, *versionLength);
    if (std::string_view(reinterpret_cast<const char*>(version.data()), version.size()).substr(0, 8) != "PDB v1.0")
        return std::string("symbols are metadata but not a portable pdb");
    std::size_t at = 16 + ((static_cast<std::size_t>(*versionLength) + 3) & ~std::size_t{3});
    auto streamCount = pdb.U16(at + 2);
    if (!streamCount) return std::string("symbols metadata header is cut short");
    at += 4;
    std::optional<PdbId> found;
    for (std::uint16_t i = 0; i < *streamCount; ++i) {
        auto offset = pdb.U32(at), size = pdb.U32(at + 4);
        if (!offset || !size) return std::string("symbols stream table is cut short");
        if (!pdb.Has(*offset, *size)) return std::string("symbols streams are cut short");
        std::size_t name = at + 8, end = name;
        while (end < r_symbols.size() && end - name < 32 && r_symbols[end] != 0) ++end;
        if (end >= r_symbols.size() || r_symbols[end] != 0) return std::string("symbols stream table is cut short");
        std::string_view streamName(reinterpret_cast<const char*>(r_symbols.data() + name), end - name);
        if (streamName == "#Pdb") {
            if (*size < 20 || !pdb.Has(*offset, 20)) return std::string("symbols #Pdb stream is cut short");
            PdbId id;
            std::copy_n(r_symbols.data() + *offset, 16, id.guid.begin());
            id.stamp = *pdb.U32(*offset + 16);
            found = id;
        }
        at = (end + 1 + 3) & ~std::size_t{3};
    }
    if (!found) return std::string("symbols have no #Pdb stream");
    return *found;
}

}  // namespace

std::string PortablePdb::Check(std::span<const std::uint8_t> r_image, std::span<const std::uint8_t> r_symbols) {
    auto symbols = SymbolsId(r_symbols);
    if (auto* why = std::get_if<std::string>(&symbols)) return *why;
    auto image = ImageIds(r_image);
    if (auto* why = std::get_if<std::string>(&image)) return *why;
    const auto& ids = std::get<std::vector<PdbId>>(image);
    if (std::find(ids.begin(), ids.end(), std::get<PdbId>(symbols)) == ids.end())
        return "symbols belong to another build of the image";
    return {};
}

}  // namespace platform::clr
