#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace GAME {

// Decompresses a GZIP stream held in memory, on the caller's thread. Concatenated members are
// decompressed one after another into one result.
class GZIP {
public:
    // The decompressed bytes; none for empty input, or for malformed data after an error line.
    static std::optional<std::vector<std::uint8_t>> Ungzip(std::span<const std::uint8_t> bytesToDecompress);
};

}  // namespace GAME
