#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// A ZIP file's central directory, read once, so that a reader can be shown the archive with only
// some of its entries listed: each reader then parses the headers of its own entries alone (every
// header costs libarchive a local-time conversion, whose zone lookup all threads share).
// Read() gives none for directories in a form the listing does not handle (ZIP64, data before the
// archive or a gap before the directory, a comment, entries out of order, a directory above
// 16 MiB); readers then read the whole archive.
class ZipDirectory {
public:
    static std::optional<ZipDirectory> Read(const ArchiveFile& r_file);

    std::size_t size() const { return m_records.size(); }
    std::uint64_t offset() const { return m_offset; }
    // What follows the entries' data when only r_entries (ascending indices) are listed: their
    // records and an end record. Empty when the listing could be taken for another form.
    std::vector<std::uint8_t> Listing(std::span<const std::size_t> r_entries) const;

private:
    struct Record {
        std::size_t start;
        std::size_t length;
    };
    std::uint64_t m_offset = 0;
    std::vector<std::uint8_t> m_bytes;
    std::vector<Record> m_records;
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
    // A ZIP file in which only the entries whose listing r_listing is (from ZipDirectory::Listing)
    // are seen, in archive order.
    ArchiveReader(const ArchiveFile& r_file, const ZipDirectory& r_directory, std::vector<std::uint8_t> r_listing);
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
    void OpenFile(ArchiveFormat r_format, const ArchiveFile& r_file, std::uint64_t r_listingAt,
                  std::vector<std::uint8_t> r_listing);
    std::unique_ptr<State> m_state;
};

}  // namespace platform::archive
