#include "content/download/DownloaderManager.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "content/download/IDownloaderBlock.h"
#include "content/download/IDownloaderListener.h"
#include "content/http/Http.h"
#include "core/async/DelayScheduler.h"
#include "core/util/Exception.h"
#include "core/util/HostTemporary.h"
#include "platform/clock/Clock.h"
#include "platform/log/Log.h"
#include "platform/web/WebRequest.h"

namespace GAME {
namespace {

using platform::web::WebRequest;
using platform::web::WebResult;

// Transfers running per object, so that an owner can stop them at once. Main thread.
std::unordered_multimap<const IDownloader*, std::weak_ptr<WebRequest>>& Running() {
    static std::unordered_multimap<const IDownloader*, std::weak_ptr<WebRequest>> running;
    return running;
}

// Requests stopped by their owner: their routines end without reporting anything more.
std::unordered_set<const WebRequest*>& Stopped() {
    static std::unordered_set<const WebRequest*> stopped;
    return stopped;
}

// Requests sent ahead and not yet taken over by their StartDownLoad. The object is kept with its
// request, so that its address cannot be reused by another object meanwhile. Main thread.
struct SentAhead {
    std::shared_ptr<IDownloader> owner;
    std::shared_ptr<WebRequest> request;
    std::string temporary;  // where its body goes until it is installed
};
std::unordered_map<const IDownloader*, SentAhead>& Ahead() {
    // Never destroyed: a group let go by another static at exit still finds it.
    static auto* ahead = new std::unordered_map<const IDownloader*, SentAhead>();
    return *ahead;
}

// The request sent ahead for the object, with the temporary its body goes to; none when there is none.
std::shared_ptr<WebRequest> TakeAhead(const IDownloader* r_key, std::string& r_temporary) {
    auto found = Ahead().find(r_key);
    if (found == Ahead().end()) return nullptr;
    std::shared_ptr<WebRequest> request = std::move(found->second.request);
    r_temporary = std::move(found->second.temporary);
    Ahead().erase(found);
    return request;
}

// Stops a request sent ahead and never taken over; a body it completed meanwhile goes too.
void DropAhead(const IDownloader* r_key) {
    std::string temporary;
    if (auto request = TakeAhead(r_key, temporary)) {
        request->Abort();
        if (!temporary.empty()) ::unlink(temporary.c_str());
    }
}

void Forget(const IDownloader* r_key, const std::shared_ptr<WebRequest>& r_request) {
    Stopped().erase(r_request.get());
    auto [first, last] = Running().equal_range(r_key);
    for (auto it = first; it != last; ++it) {
        if (it->second.lock() == r_request) {
            Running().erase(it);
            return;
        }
    }
}

// Stops and releases the request whatever way the routine ends. A download's body goes to a
// temporary beside its target, which is renamed over the target only after a success that is
// reported as one; whatever else happens it is removed here (and by the network thread for a
// transfer that never succeeded), so the target keeps what it held before.
struct RequestGuard {
    const IDownloader* key;
    std::shared_ptr<WebRequest> request;
    std::string temporary;
    ~RequestGuard() {
        if (!temporary.empty()) ::unlink(temporary.c_str());
        if (!request) return;
        request->Abort();
        Forget(key, request);
    }
};

// Puts a finished body in place of the target; the error text when that fails.
std::string Install(RequestGuard& r_guard, const std::string& r_target) {
    std::error_code error;
    std::filesystem::rename(r_guard.temporary, r_target, error);
    if (error) return "could not replace \"" + r_target + "\": " + error.message();
    r_guard.temporary.clear();
    return {};
}

// Seconds of the host's steady clock since r_since. Time-outs count elapsed time rather than
// summed frame deltas, which run slow whenever polls come less often than frames.
float SecondsSince(platform::clock::SteadyTime r_since) {
    return std::chrono::duration<float>(platform::clock::Current().Steady() - r_since).count();
}

std::shared_ptr<WebRequest> MakeRequest(std::shared_ptr<WebRequest> r_request, const std::string& r_url) {
    if (!r_request) throw core::Exception("the address is not an http or https address: " + r_url);
    if (!VORODE::Http::enableCertificate) r_request->SetCertificateHandler(VORODE::Http::handler());
    return r_request;
}

// Makes the object's folder and sends its GET into the file (ranged when it is a block that asks).
std::shared_ptr<WebRequest> SendDownload(IDownloader& r_downloader, const std::string& r_url,
                                         const platform::web::TransferLane* r_lane, std::string& r_temporary) {
    const std::string savePath = r_downloader.savePath();
    const auto folder = std::filesystem::path(savePath).parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder)) std::filesystem::create_directories(folder);

    auto request = MakeRequest(WebRequest::Get(r_url), r_url);
    r_temporary = core::HostTemporary::PathBeside(savePath);
    request->DownloadToTemporaryFile(r_temporary);
    if (auto* block = dynamic_cast<IDownloaderBlock*>(&r_downloader);
        block && block->use_block() && block->start_pos() <= block->end_pos())
        request->SetByteRange(block->start_pos(), block->end_pos());
    if (r_lane) request->SetLane(*r_lane);
    request->Send();
    return request;
}

core::Task<void> RunDownload(std::shared_ptr<IDownloader> r_downloader) {
    auto* listener = dynamic_cast<IDownloaderListener*>(r_downloader.get());
    AbandonNotice abandoned(listener);  // goes after the guard: the request is forgotten first
    RequestGuard guard{r_downloader.get(), nullptr};
    std::string url;
    try {
        url = r_downloader->url();
        const std::string savePath = r_downloader->savePath();
        std::shared_ptr<WebRequest> request = TakeAhead(r_downloader.get(), guard.temporary);
        if (!request) request = SendDownload(*r_downloader, url, nullptr, guard.temporary);
        guard.request = request;
        Running().emplace(r_downloader.get(), request);

        // Stall detection follows the bytes received: a reply without a length has no progress
        // until it ends, and must not count as stalled while bytes flow.
        auto lastProgress = platform::clock::Current().Steady();
        std::uint64_t receivedPrev = 0;
        for (;;) {
            if (Stopped().count(request.get()) != 0) break;
            if (request->isDone()) {
                if (listener) {
                    if (listener->OnCancel()) {
                        listener->OnComplete("canceled");
                        break;
                    }
                    listener->OnUpdate(1.0f);
                    listener->OnComplete(request->result() == WebResult::Success ? Install(guard, savePath)
                                                                                 : request->error());
                } else if (request->result() == WebResult::Success) {
                    (void)Install(guard, savePath);
                }
                break;
            }
            if (listener && listener->OnCancel()) {
                listener->OnComplete("canceled");
                break;
            }
            if (r_downloader->time_out() > 0) {
                const std::uint64_t received = request->downloadedBytes();
                if (received == receivedPrev) {
                    if (SecondsSince(lastProgress) > r_downloader->time_out()) {
                        if (listener) listener->OnComplete("download time out");
                        break;
                    }
                } else {
                    lastProgress = platform::clock::Current().Steady();
                    receivedPrev = received;
                }
            }
            if (listener) listener->OnUpdate(request->downloadProgress());
            co_await core::Delay(std::chrono::milliseconds(20));
        }
    } catch (...) {
        auto error = std::current_exception();
        const std::string message = core::ExceptionMessage(error);
        platform::log::Error("下载失败 , url = " + url + " , ex = " + message + "\n" +
                             core::ExceptionStackTrace(error));
        if (listener) {
            try {
                listener->OnComplete(message);
            } catch (...) {
                auto again = std::current_exception();
                platform::log::Error("下载失败 , url = " + url + " , ex = " + core::ExceptionMessage(again) + "\n" +
                                     core::ExceptionStackTrace(again));
            }
        }
    }
    abandoned.Disarm();
}

bool ParseLength(const std::string& r_text, std::uint64_t& r_out) {
    if (r_text.empty()) return false;
    auto [end, ec] = std::from_chars(r_text.data(), r_text.data() + r_text.size(), r_out);
    return ec == std::errc() && end == r_text.data() + r_text.size();
}

}  // namespace

void DownloaderManager::StartDownLoad(std::shared_ptr<IDownloader> r_downloader) {
    (void)RunDownload(std::move(r_downloader));
}

void DownloaderManager::SendAhead(std::shared_ptr<IDownloader> r_downloader,
                                  const platform::web::TransferLane& r_lane) {
    if (!r_downloader) return;
    const IDownloader* key = r_downloader.get();
    DropAhead(key);
    try {
        std::string temporary;
        auto request = SendDownload(*r_downloader, r_downloader->url(), &r_lane, temporary);
        Ahead().emplace(key, SentAhead{std::move(r_downloader), std::move(request), std::move(temporary)});
    } catch (...) {
        // Left to StartDownLoad, which reports the failure through the object's listener.
    }
}

core::Task<std::uint64_t> DownloaderManager::TryGetLengthAsync(std::shared_ptr<IDownloader> r_downloader) {
    std::uint64_t length = 0;
    RequestGuard guard{r_downloader.get(), nullptr};
    std::string url;
    try {
        url = r_downloader->url();
        auto request = MakeRequest(WebRequest::Head(url), url);
        request->Send();
        guard.request = request;
        const auto started = platform::clock::Current().Steady();
        for (;;) {
            if (request->isDone()) {
                if (request->result() == WebResult::Success) {
                    const std::string text = request->GetResponseHeader("Content-Length").value_or("");
                    if (!ParseLength(text, length)) {
                        length = 0;
                        platform::log::Error("获取文件大小 , url = " + url +
                                             " , ex = 转换失败 , content_length = " + text);
                    }
                } else {
                    platform::log::Error("获取文件大小 , url = " + url + " , ex = " + request->error());
                }
                break;
            }
            if (r_downloader->time_out() > 0 && SecondsSince(started) > r_downloader->time_out()) break;
            co_await core::Delay(std::chrono::milliseconds(10));
        }
    } catch (...) {
        length = 0;
        platform::log::Error("获取文件大小 , url = " + url +
                             " , ex = " + core::ExceptionMessage(std::current_exception()));
    }
    if (guard.request) {
        guard.request->Abort();
        Forget(guard.key, guard.request);
        guard.request.reset();
    }
    co_return length;
}

void DownloaderManager::StopDownLoad(const IDownloader* r_downloader) {
    DropAhead(r_downloader);
    auto [first, last] = Running().equal_range(r_downloader);
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (auto it = first; it != last; ++it)
        if (auto request = it->second.lock()) requests.push_back(std::move(request));
    for (auto& request : requests) {
        Stopped().insert(request.get());
        request->Abort();
    }
}

}  // namespace GAME
