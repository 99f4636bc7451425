#pragma once

#include <cstdint>

namespace GAME {

// A byte range of the remote file, first and last byte inclusive.
class IDownloaderBlock {
public:
    virtual ~IDownloaderBlock() = default;
    virtual std::uint64_t start_pos() const = 0;
    virtual std::uint64_t end_pos() const = 0;
    virtual bool use_block() const = 0;
};

}  // namespace GAME
