#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/archive/ArchiveError.h"

namespace platform::archive {

// Decompresses a GZIP stream held in memory (borrowed: the bytes must outlive the reader).
// Concatenated members are read one after another, as gzip(1) does; zero bytes after the last
// member are taken as padding. Anything else after a member, a truncated member or a bad checksum
// throws ArchiveError.
class GzipReader {
public:
    explicit GzipReader(std::span<const std::uint8_t> r_bytes);
    ~GzipReader();
    GzipReader(const GzipReader&) = delete;
    GzipReader& operator=(const GzipReader&) = delete;

    // Fills r_buffer as far as the data goes; 0 at the end of the stream.
    std::size_t Read(std::span<std::uint8_t> r_buffer);
    void Close();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform::archive
