#include "content/image/HttpTextureInstance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "content/http/Http.h"
#include "core/async/DelayScheduler.h"
#include "core/async/ThreadPool.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/util/Exception.h"
#include "core/util/HostTemporary.h"
#include "core/util/PathController.h"
#include "core/util/ZADozodi.h"
#include "platform/log/Log.h"
#include "platform/web/WebRequest.h"

namespace VORODE {
namespace {

using platform::image::Texture;
using TextureSource = core::TaskCompletionSource<std::shared_ptr<Texture>>;

// Reads the whole file on a pool thread; none when fewer bytes came back than its length.
core::Task<std::optional<std::vector<std::uint8_t>>> ReadWholeFileAsync(std::string r_path) {
    GameThreadSingleton::instance().Cache();  // the road back to the main thread exists
    core::TaskCompletionSource<std::optional<std::vector<std::uint8_t>>> source;
    core::ThreadPool::Shared().Run([source, path = std::move(r_path)] {
        std::optional<std::vector<std::uint8_t>> bytes;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0) {
            std::vector<std::uint8_t> buffer(static_cast<std::size_t>(info.st_size));
            std::size_t got = 0;
            while (got < buffer.size()) {
                ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            if (got == buffer.size()) bytes = std::move(buffer);
        }
        if (fd >= 0) ::close(fd);
        source.TrySetResult(std::move(bytes));
    });
    return source.task();
}

// Replaces the cache file whole: written beside it, then renamed over it; a failed write leaves
// the old file and no temporary.
void WriteCacheFile(const std::string& r_path, std::span<const std::uint8_t> r_bytes) {
    const std::string temporary = core::HostTemporary::PathBeside(r_path);
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(r_bytes.data()), static_cast<std::streamsize>(r_bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            throw core::Exception("could not write \"" + temporary + "\"");
        }
    }
    std::filesystem::rename(temporary, r_path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw core::Exception("could not replace \"" + r_path + "\": " + error.message());
    }
}

}  // namespace

void HttpTextureInstance::Callback::SetTexture(const std::shared_ptr<Texture>& r_texture) {
    try {
        if (m_tsk && !m_tsk->IsCompleted()) m_tsk->TrySetResult(r_texture);
        if (m_cb) m_cb(r_texture);
    } catch (...) {
        auto error = std::current_exception();
        // The exception's full text (type and message), a line break and its stack trace.
        platform::log::Error("加载图片回调出错 , ex = " + core::ExceptionReport(error));
    }
}

core::Task<std::shared_ptr<Texture>> HttpTextureInstance::GetTexture(const std::string& r_url, int r_timeOut,
                                                                     bool r_repeatWhenFail) {
    TextureSource source;
    auto task = source.task();
    GetTexture(r_url, r_timeOut, r_repeatWhenFail, nullptr, std::move(source));
    return task;
}

void HttpTextureInstance::GetTexture(const std::string& r_url, int r_timeOut, TextureCallback r_callback,
                                     bool r_repeatWhenFail) {
    GetTexture(r_url, r_timeOut, r_repeatWhenFail, std::move(r_callback), std::nullopt);
}

void HttpTextureInstance::GetTexture(const std::string& r_url, int r_timeOut, bool r_repeatWhenFail,
                                     TextureCallback r_cb, std::optional<TextureSource> r_tsk) {
    auto waiter = std::make_shared<Callback>(std::move(r_tsk), std::move(r_cb));
    if (r_url.empty()) {
        waiter->SetTexture(nullptr);
        waiter->Dispose();
        return;
    }
    if (auto loaded = m_dicImg.find(r_url); loaded != m_dicImg.end()) {
        waiter->SetTexture(loaded->second);
        waiter->Dispose();
        return;
    }
    if (auto running = m_dicCallTmp.find(r_url); running != m_dicCallTmp.end()) {
        running->second.push_back(std::move(waiter));
        return;
    }
    m_dicCallTmp[r_url].push_back(std::move(waiter));
    (void)LoadFromNative(r_url, r_timeOut, r_repeatWhenFail);
}

void HttpTextureInstance::OnInitialize() {
    m_abort = false;
    std::error_code ignored;
    std::filesystem::create_directories(GetPicDirectoryFullName(), ignored);
}

std::string HttpTextureInstance::GetPicDirectoryFullName() {
    return (std::filesystem::path(PathController::persistentDataPath()) / "pic").string();
}

std::string HttpTextureInstance::GetPicFullName(const std::string& r_url) {
    return (std::filesystem::path(GetPicDirectoryFullName()) / ZADozodi::MD5Encrypt(r_url)).string();
}

void HttpTextureInstance::ResetForTesting() {
    m_dicImg.clear();
    m_dicCallTmp.clear();
    m_abort = false;
}

core::Task<void> HttpTextureInstance::LoadFromNative(std::string r_url, int r_timeOut, bool r_repeatWhenFail) {
    bool fromWeb = false;
    std::shared_ptr<Texture> texture;
    try {
        const std::string path = GetPicFullName(r_url);
        if (!std::filesystem::is_regular_file(path)) {
            fromWeb = true;
        } else {
            auto bytes = co_await ReadWholeFileAsync(path);
            if (!bytes) {
                fromWeb = true;
            } else {
                texture = std::make_shared<Texture>(256, 256);
                if (!texture->LoadImage(*bytes)) {
                    texture = nullptr;
                    fromWeb = true;
                }
            }
        }
    } catch (...) {
        fromWeb = false;
        texture = nullptr;
    }
    if (fromWeb) {
        co_await LoadImageFromUrlAtTime(r_url, r_timeOut, r_repeatWhenFail);
        co_return;
    }
    OnLoadImageFinish(r_url, texture);
}

core::Task<void> HttpTextureInstance::LoadImageFromUrlAtTime(std::string r_url, int r_timeOut, bool r_repeatWhenFail) {
    std::shared_ptr<Texture> texture;
    try {
        for (;;) {
            platform::log::Info("开始加载图片  ->   " + r_url);
            auto request = platform::web::WebRequest::Get(r_url);
            if (!request) {
                platform::log::Error("加载图片出错  ->  " + r_url +
                                     "   ,   error  ->  the address is not an http or https address");
                break;
            }
            request->DownloadToTexture();
            if (!Http::enableCertificate) request->SetCertificateHandler(Http::handler());
            if (r_timeOut >= 1) request->SetTimeout(r_timeOut);
            request->Send();
            while (!request->isDone()) co_await core::Delay(std::chrono::milliseconds(200));
            if (request->error().empty()) {
                texture = request->texture();
                try {
                    WriteCacheFile(GetPicFullName(r_url), request->data());
                } catch (...) {
                    auto error = std::current_exception();
                    platform::log::Error(core::ExceptionMessage(error) + "\n" + core::ExceptionStackTrace(error));
                }
                break;
            }
            platform::log::Error((r_repeatWhenFail ? "加载图片错误，将重新加载  ->   " : "加载图片错误  ->   ") +
                                 r_url);
            request.reset();
            co_await core::Delay(std::chrono::milliseconds(500));
            if (!r_repeatWhenFail || m_abort) break;
        }
    } catch (...) {
        texture = nullptr;
    }
    OnLoadImageFinish(r_url, texture);
}

void HttpTextureInstance::OnLoadImageFinish(const std::string& r_url, const std::shared_ptr<Texture>& r_texture) {
    if (r_texture) m_dicImg.emplace(r_url, r_texture);
    // The waiters are taken out before they are answered, so one that asks for the same address
    // again (after a failure) starts a new load instead of joining the finished one.
    auto entry = m_dicCallTmp.find(r_url);
    if (entry == m_dicCallTmp.end()) return;
    auto waiters = std::move(entry->second);
    m_dicCallTmp.erase(entry);
    for (auto& waiter : waiters) {
        waiter->SetTexture(r_texture);
        waiter->Dispose();
    }
}

}  // namespace VORODE
