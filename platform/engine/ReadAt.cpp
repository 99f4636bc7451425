#include "platform/engine/ReadAt.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace platform::engine {
namespace {

constexpr std::size_t kPage = 4096;
// Destinations this close past the source (within the page) take the slow path of the move.
constexpr std::size_t kNear = 64;
// Small reads are not worth a second copy; the bounce buffer's size is a whole number of pages,
// so that every chunk keeps the same placement against the file's pages.
constexpr std::size_t kBounceFrom = 256 * 1024;
constexpr std::size_t kBounce = 64 * 1024;

std::size_t Direct(int r_fd, std::uint8_t* r_into, std::size_t r_size, std::uint64_t r_offset) {
    std::size_t got = 0;
    while (got < r_size) {
        const ssize_t n = ::pread(r_fd, r_into + got, r_size - got, static_cast<off_t>(r_offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

std::size_t ReadAt(int r_fd, std::uint8_t* r_into, std::size_t r_size, std::uint64_t r_offset) {
    const std::size_t distance = (reinterpret_cast<std::uintptr_t>(r_into) - r_offset) % kPage;
    if (r_size < kBounceFrom || distance == 0 || distance >= kNear) return Direct(r_fd, r_into, r_size, r_offset);
    // The bounce buffer sits kNear bytes past the file's place in the page, so the kernel's copy
    // is a fast one; the copy out of it then moves bytes to a lower place in the page, which is
    // fast too.
    std::unique_ptr<std::uint8_t[]> storage(new std::uint8_t[kBounce + 2 * kPage]);
    const auto base = reinterpret_cast<std::uintptr_t>(storage.get());
    const std::size_t skip = (r_offset + kNear - base) % kPage;
    std::uint8_t* const bounce = storage.get() + skip;
    std::size_t got = 0;
    while (got < r_size) {
        const ssize_t n = ::pread(r_fd, bounce, std::min(kBounce, r_size - got), static_cast<off_t>(r_offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::memcpy(r_into + got, bounce, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace platform::engine
