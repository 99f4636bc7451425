#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/archive/ArchiveError.h"

namespace platform::archive {

enum class ArchiveFormat { Zip, Tar };

// What an entry is. Other covers everything that is neither a regular file nor a folder:
// symbolic and hard links, devices, FIFOs, sockets.
enum class EntryKind { File, Folder, Other };

struct ArchiveEntry {
    std::string name;  // as stored (UTF-8 where the archive says so); folder names end with "/"
    EntryKind kind = EntryKind::File;
    std::optional<std::int64_t> size;  // none when the header does not state it
};

// A forward-only reader over a ZIP or TAR archive held in memory. The bytes are borrowed: they
// must outlive the reader. ZIP is read through its central directory when there is one (so
// entries whose sizes follow their data are handled, and skipping an entry costs nothing), and
// as a stream otherwise. Failures throw ArchiveError. Not thread-safe; several readers may read
// the same bytes at once.
class ArchiveReader {
public:
    ArchiveReader(ArchiveFormat r_format, std::span<const std::uint8_t> r_bytes);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // Steps to the next entry, skipping what was not read of the current one; none at the end.
    std::optional<ArchiveEntry> Next();
    // Reads the current entry's data (decompressed); 0 at its end.
    std::size_t Read(std::span<std::uint8_t> r_buffer);
    void Close();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform::archive
