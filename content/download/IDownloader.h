#pragma once

#include <string>

namespace GAME {

// What the request runner fetches: an address into a file, with a time limit.
class IDownloader {
public:
    virtual ~IDownloader() = default;
    virtual std::string url() const = 0;
    virtual std::string savePath() const = 0;
    // Above 0: the limit of the stall time (download) or of the whole probe (length probe), in
    // seconds of frame time; 0 or less: none.
    virtual float time_out() const = 0;
};

}  // namespace GAME
