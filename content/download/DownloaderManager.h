#pragma once

#include <cstdint>
#include <memory>

#include "content/download/IDownloader.h"
#include "core/async/Task.h"

namespace platform::web {
class TransferLane;
}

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
    // Sends the object's request now through the lane, ahead of its StartDownLoad, which then
    // takes over the request (running, or already done) instead of sending one. A group sends
    // all its blocks this way, so that the network thread starts the next block the moment a
    // transfer ends, while the main thread still reports them one by one. Nothing is sent when
    // the request cannot be made; StartDownLoad then fails as it would have.
    static void SendAhead(std::shared_ptr<IDownloader> r_downloader, const platform::web::TransferLane& r_lane);
    // The remote length from a HEAD request's "Content-Length"; 0 when none was learnt.
    static core::Task<std::uint64_t> TryGetLengthAsync(std::shared_ptr<IDownloader> r_downloader);
    // Stops the transfers running for the object now (their routines then end at their next
    // poll), and one sent ahead, so that a failed owner's files are not written any further.
    static void StopDownLoad(const IDownloader* r_downloader);
};

}  // namespace GAME
