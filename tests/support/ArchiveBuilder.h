#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& r_text);

// Builds archives in memory for tests, hostile ones included.
class ArchiveBuilder {
public:
    enum class Kind { File, Folder, Symlink, Hardlink, Fifo };

    struct ZipEntry {
        std::string name;
        std::string data;  // a symbolic link's target for Kind::Symlink
        Kind kind = Kind::File;
        bool deflate = true;
        bool dataDescriptor = false;              // sizes and CRC after the data, zero in the local header
        std::optional<std::uint32_t> statedSize;  // written as the uncompressed size instead of the true one
        std::optional<std::uint32_t> statedCrc;
    };
    // A ZIP written field by field, so that tests control names, sizes and descriptors exactly.
    static Bytes Zip(const std::vector<ZipEntry>& r_entries);

    struct TarEntry {
        std::string name;
        std::string data;  // the link target for Kind::Symlink and Kind::Hardlink
        Kind kind = Kind::File;
    };
    // A POSIX TAR written by libarchive, names kept exactly as given.
    static Bytes Tar(const std::vector<TarEntry>& r_entries);

    // One GZIP member holding r_data.
    static Bytes Gzip(const Bytes& r_data);

    // r_size bytes that do not compress, the same for the same seed.
    static std::string Noise(std::size_t r_size, std::uint32_t r_seed);
};

}  // namespace testsupport
