#include "content/download/Downloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "content/download/DownloaderManager.h"
#include "core/async/ThreadPool.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/util/Exception.h"
#include "core/util/HostTemporary.h"

namespace GAME {
namespace {

struct Part {
    std::string path;
    std::uint64_t length;
};

[[noreturn]] void Fail(const std::string& r_what, const std::string& r_path) {
    throw core::Exception(r_what + " \"" + r_path + "\": " + std::strerror(errno));
}

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

void CopyAll(int r_from, int r_to, std::uint64_t r_length, const std::string& r_path) {
    std::uint64_t left = r_length;
    // In-kernel copy first; a file system that can't do it falls back to plain reads and writes.
    while (left > 0) {
        ssize_t n = ::copy_file_range(r_from, nullptr, r_to, nullptr,
                                      static_cast<std::size_t>(std::min<std::uint64_t>(left, 1u << 30)), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) break;
        if (n < 0) Fail("could not merge", r_path);
        if (n == 0) throw core::Exception("part file \"" + r_path + "\" ended early");
        left -= static_cast<std::uint64_t>(n);
    }
    std::vector<char> buffer(left > 0 ? 1 << 20 : 0);
    while (left > 0) {
        ssize_t n =
            ::read(r_from, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("could not read", r_path);
        if (n == 0) throw core::Exception("part file \"" + r_path + "\" ended early");
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(r_to, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) Fail("could not write the merged file for", r_path);
            done += w;
        }
        left -= static_cast<std::uint64_t>(n);
    }
}

// Joins the parts into the target. Every part must hold exactly its length; the target is
// written beside itself and renamed over the old one only when all of it is there, so a failed
// merge never leaves a corrupt target. The parts are deleted after a successful merge only.
void MergeParts(const std::string& r_target, const std::vector<Part>& r_parts) {
    for (const auto& part : r_parts) {
        struct stat info {};
        if (::stat(part.path.c_str(), &info) != 0) Fail("missing part file", part.path);
        if (static_cast<std::uint64_t>(info.st_size) != part.length)
            throw core::Exception("part file \"" + part.path + "\" holds " + std::to_string(info.st_size) +
                                  " bytes, expected " + std::to_string(part.length));
    }
    const std::string temporary = core::HostTemporary::PathBeside(r_target);
    try {
        FileDescriptor out{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (out.fd < 0) Fail("could not create", temporary);
        for (const auto& part : r_parts) {
            FileDescriptor in{::open(part.path.c_str(), O_RDONLY | O_CLOEXEC)};
            if (in.fd < 0) Fail("could not open", part.path);
            CopyAll(in.fd, out.fd, part.length, part.path);
        }
        if (::close(out.fd) != 0) {
            out.fd = -1;
            Fail("could not write", temporary);
        }
        out.fd = -1;
        if (::rename(temporary.c_str(), r_target.c_str()) != 0) Fail("could not replace", r_target);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    for (const auto& part : r_parts) ::unlink(part.path.c_str());
}

}  // namespace

Downloader::Downloader(std::string r_url, std::string r_save_path, std::shared_ptr<Token> r_token)
    : m_url(std::move(r_url)),
      m_savePath(std::move(r_save_path)),
      m_token(r_token ? std::move(r_token) : std::make_shared<Token>()) {}

std::string Downloader::PartPath(const std::string& r_savePath, std::size_t r_k) {
    return r_savePath + ".tmp.part" + std::to_string(r_k);
}

core::Task<std::exception_ptr> Downloader::StartAsync() {
    if (running())
        return core::Task<std::exception_ptr>::FromResult(std::make_exception_ptr(core::Exception("下载已开始")));
    m_tsk.emplace();
    auto task = m_tsk->task();
    (void)Prepare(shared_from_this());
    return task;
}

void Downloader::Start() { (void)Prepare(shared_from_this()); }

core::Task<std::uint64_t> Downloader::GetLengthAsync() {
    auto self = shared_from_this();
    if (m_length == 0) m_length = co_await DownloaderManager::TryGetLengthAsync(self);
    co_return m_length;
}

core::Task<void> Downloader::Prepare(std::shared_ptr<Downloader> r_self) {
    Downloader& self = *r_self;
    if (self.running()) co_return;
    self.m_locked = true;
    AbandonNotice abandoned(&self);  // destroyed while it probes the length
    // Cleared before the probe, so a cancel asked for while the length is probed holds.
    self.m_token->cancel = false;
    self.m_group.reset();
    if (self.m_token->thread_max() > 0 && self.m_token->block_max() > 0) {
        const std::uint64_t length = co_await self.GetLengthAsync();
        if (length > self.m_token->block_max()) self.Split(length);
    }
    abandoned.Disarm();
    if (self.m_token->cancel) {
        self.m_locked = false;
        self.Finish("canceled");
        co_return;
    }
    self.OnStartDownload();
}

void Downloader::Split(std::uint64_t r_length) {
    const std::uint64_t size = m_token->block_max();
    m_group = std::make_shared<DownloaderGroup>();
    m_group->SetConcurrent(m_token->thread_max());
    m_group->token()->SetTimeOut(m_token->timeOut);
    m_group->listener = weak_from_this();
    const std::uint64_t count = r_length / size + (r_length % size != 0 ? 1 : 0);
    for (std::uint64_t k = 1; k <= count; ++k) {
        const std::uint64_t first = (k - 1) * size;
        const std::uint64_t last = std::min(k * size, r_length) - 1;
        auto block = std::make_shared<DownloaderGroup::Block>(m_url, PartPath(m_savePath, k), last - first + 1);
        block->SetRange(first, last);
        m_group->Add(std::move(block));
    }
}

void Downloader::OnStartDownload() {
    if (m_group)
        m_group->Start();
    else
        DownloaderManager::StartDownLoad(shared_from_this());
}

void Downloader::OnUpdate(float r_process) {
    if (onUpdate) onUpdate(*this, r_process);
}

void Downloader::OnComplete(const std::string& r_exception) {
    if (!m_locked) return;
    m_locked = false;
    if (!m_group || !r_exception.empty()) {
        Finish(r_exception);
        return;
    }
    // Read on the main thread: the worker touches no object of it.
    std::vector<Part> parts;
    for (const auto& block : m_group->blocks()) parts.push_back({block->savePath(), block->length()});
    m_merging = true;
    VORODE::GameThreadSingleton::instance().Cache();
    std::weak_ptr<Downloader> weak = weak_from_this();
    core::ThreadPool::Shared().Run([weak, target = m_savePath, parts = std::move(parts)] {
        std::string outcome;
        try {
            MergeParts(target, parts);
        } catch (...) {
            outcome = core::ExceptionMessage(std::current_exception());
            if (outcome.empty()) outcome = "merge failed";
        }
        if (auto* dispatcher = VORODE::GameThreadSingleton::TryInstance())
            dispatcher->RunOnMainThread([weak, outcome] {
                if (auto self = weak.lock()) self->Finish(outcome);
            });
    });
}

void Downloader::OnAbandon() {
    if (!m_locked) return;
    m_locked = false;
    // Let go of last: the routines awaiting StartAsync are destroyed with it, and they may hold
    // the last other reference to this object (the abandoned routine still holds one).
    std::optional<core::TaskCompletionSource<std::exception_ptr>> source = std::move(m_tsk);
    m_tsk.reset();
}

void Downloader::Finish(const std::string& r_exception) {
    auto self = shared_from_this();
    m_merging = false;
    if (m_group) {
        // The parts of a download that failed are of no further use: a new start fetches them
        // again (a part can no longer arrive: the group stopped them when it failed).
        if (!r_exception.empty())
            for (const auto& block : m_group->blocks()) ::unlink(block->savePath().c_str());
        if (!m_group->running()) m_group->Clear();
        m_group.reset();
    }
    std::exception_ptr value = r_exception.empty() ? nullptr : std::make_exception_ptr(core::Exception(r_exception));
    auto completeTask = [&] {
        if (m_tsk && !m_tsk->IsCompleted()) m_tsk->TrySetResult(value);
    };
    try {
        if (onComplete) onComplete(*this, value);
    } catch (...) {
        completeTask();  // the awaiting routine still learns the outcome
        throw;
    }
    completeTask();
}

}  // namespace GAME
