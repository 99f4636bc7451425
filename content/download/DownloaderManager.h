#pragma once

#include <cstdint>
#include <memory>

#include "content/download/IDownloader.h"
#include "core/async/Task.h"

namespace GAME {

// The request runner of the download system. Both operations send their request and poll once
// before they return; the rest runs as a routine on the main thread (a download polls every
// 20 ms, a probe every 10 ms). The object is asked whether it is also an IDownloaderListener and
// an IDownloaderBlock.
class DownloaderManager {
public:
    // GETs the address straight into savePath (a ranged request when the object is a block that
    // asks for one). The outcome goes to the object's listener.
    static void StartDownLoad(std::shared_ptr<IDownloader> r_downloader);
    // The remote length from a HEAD request's "Content-Length"; 0 when none was learnt.
    static core::Task<std::uint64_t> TryGetLengthAsync(std::shared_ptr<IDownloader> r_downloader);
    // Stops the transfers running for the object now (their routines then end at their next
    // poll), so that a failed owner's files are not written any further.
    static void StopDownLoad(const IDownloader* r_downloader);
};

}  // namespace GAME
