#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform::archive {
class ArchiveFile;
class ArchiveReader;
}  // namespace platform::archive

namespace GAME {

// Writes every entry of a ZIP archive, held in memory or read from its file as the extraction
// goes (never whole), into a folder; the blocking work behind ZIP.Unzip. Per entry: the name must stay inside the
// folder (core::SafePath); the folders above it are made; a folder entry ends there; a file entry replaces the content
// of any file at its place with the entry's full data, however large the header says it is. Entries that are neither
// files nor folders (links, devices) are skipped. Nothing follows a link.
//
// With several threads the entries are spread over shards in runs of archive order (by target
// path when a name comes back in another run, so that entries naming the same file are still
// written in archive order). Each shard reads the archive with its own reader (from a file, one
// shown a directory of the shard's entries alone, so that it parses no other header), and the calling
// thread works through shards too, so the extraction finishes even when no pool thread is free
// to help. Names are checked for the whole archive before anything is
// written: entries after a refused name or an unreadable header are never written, as when
// reading one entry after another.
class ZipExtraction {
public:
    // The bytes are borrowed and must outlive Run().
    ZipExtraction(std::span<const std::uint8_t> r_bytes, std::filesystem::path r_folder);
    // The archive file is opened by Run(); one that cannot be read fails it.
    static ZipExtraction FromFile(std::filesystem::path r_archive, std::filesystem::path r_folder);

    // Extracts everything; throws on the first failure (in archive order) once the work in
    // flight has stopped. r_threads 0 picks a count from the machine and the archive.
    // r_afterLastEntry runs once every entry is written, before the reader is closed: a failure
    // to close comes after it.
    void Run(unsigned r_threads = 0, const std::function<void()>& r_afterLastEntry = nullptr);

private:
    struct Shards;
    // Where the readers read: the bytes, or the file once it is open.
    struct Origin {
        std::span<const std::uint8_t> bytes;
        std::shared_ptr<const platform::archive::ArchiveFile> file;
        std::uint64_t size() const;
        platform::archive::ArchiveReader Reader() const;
    };
    void RunSequential(const Origin& r_origin, const std::function<void()>& r_afterLastEntry);
    void RunSharded(const Origin& r_origin, unsigned r_shards);

    std::span<const std::uint8_t> m_bytes;
    std::filesystem::path m_archive;  // empty: the bytes
    std::filesystem::path m_folder;
};

}  // namespace GAME
