#pragma once

#include <cstdint>
#include <filesystem>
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

// An archive file opened for reading; several readers may read it at once (each at its own
// place). Throws ArchiveError naming the file when it cannot be opened or is a folder.
class ArchiveFile {
public:
    explicit ArchiveFile(const std::filesystem::path& r_path);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    int fd() const { return m_fd; }
    std::uint64_t size() const { return m_size; }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

// A forward-only reader over a ZIP or TAR archive held in memory or in a file. The bytes (or the
// file) are borrowed: they must outlive the reader. A file is read as the reader goes, a block at
// a time, never whole. ZIP is read through its central directory when there is one (so entries
// whose sizes follow their data are handled, and skipping an entry costs nothing), and as a
// stream otherwise. Failures throw ArchiveError. Not thread-safe; several readers may read the
// same bytes or file at once.
class ArchiveReader {
public:
    ArchiveReader(ArchiveFormat r_format, std::span<const std::uint8_t> r_bytes);
    ArchiveReader(ArchiveFormat r_format, const ArchiveFile& r_file);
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
    struct FileSource;
    void Setup(ArchiveFormat r_format);
    std::unique_ptr<State> m_state;
};

}  // namespace platform::archive
