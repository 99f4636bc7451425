#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::engine {

// Reads r_size bytes at r_offset of an open file into r_into; answers the count read, which is
// short only at the end of the file or on an error (EINTR is retried).
//
// The kernel copies a read with one string move, and on current x86 cores that move runs at a
// third of its speed when the destination sits a few bytes past the source within the page (a 64
// MiB read into a buffer the allocator placed 16 bytes into a page takes 55 ms instead of 17).
// Large buffers from the allocator sit exactly there, so reads of that shape go through a small
// bounce buffer placed well away from both, which costs a copy that stays in the cache.
std::size_t ReadAt(int r_fd, std::uint8_t* r_into, std::size_t r_size, std::uint64_t r_offset);

}  // namespace platform::engine
