#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::engine {

// Byte buffers of a mebibyte and more (whole files read, deciphered bundles, the bytes of large
// assets), handed out as shared vectors and taken back when their last owner lets go of them.
// A buffer that large comes from fresh pages of the system on every allocation, and faulting
// those in costs about as much as reading the file; a buffer taken back is handed out again, its
// pages already in place. A few buffers are kept (kKeptCount, kKeptBytes at most); smaller ones
// are plain vectors. Thread-safe.
class LargeBuffers {
public:
    static constexpr std::size_t kFrom = 1024 * 1024;
    static constexpr std::size_t kKeptCount = 8;
    static constexpr std::size_t kKeptBytes = 256 * 1024 * 1024;

    // A vector of r_size bytes whose contents are unspecified (what its last user left): the
    // caller fills all of it, or shrinks it to what it filled.
    static std::shared_ptr<std::vector<std::uint8_t>> Take(std::size_t r_size);

    // Drops the buffers kept (tests and the end of a run).
    static void Release();
    static std::size_t KeptBytes();
};

}  // namespace platform::engine
