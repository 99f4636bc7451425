#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::archive {

// Writes a ZIP archive in memory through libarchive: regular files only, deflated, every entry
// stamped with the same fixed time and owner, so the same entries in the same order always give
// the same bytes (a content pipeline then rewrites an archive only when its content changed).
// Throws ArchiveError when libarchive fails.
class ZipWriter {
public:
    struct Entry {
        std::string name;  // relative path inside the archive, "/" between folders
        std::vector<std::uint8_t> data;
    };
    static std::vector<std::uint8_t> Write(const std::vector<Entry>& r_entries);
};

}  // namespace platform::archive
