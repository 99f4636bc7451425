#include "platform/web/FileWriter.h"

#include <unistd.h>

#include <cerrno>

namespace platform::web::detail {
namespace {

// 4 MiB waiting for the disk at most, beside the one piece each transfer fills.
constexpr std::size_t kMaxQueued = 16;
// Pieces kept for reuse, so that steady downloads do not fault fresh pages in for every piece.
constexpr std::size_t kMaxFree = 8;

}  // namespace

FileWriter::FileWriter() : m_thread([this] { Run(); }) {}

FileWriter::~FileWriter() {
    {
        std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_one();
    m_thread.join();
}

std::unique_ptr<char[]> FileWriter::Take() {
    std::unique_lock lock(m_mutex);
    m_progress.wait(lock, [&] { return m_jobs.size() < kMaxQueued; });
    if (m_free.empty()) {
        lock.unlock();
        return std::make_unique_for_overwrite<char[]>(kPieceSize);
    }
    auto piece = std::move(m_free.back());
    m_free.pop_back();
    return piece;
}

void FileWriter::Give(std::unique_ptr<char[]> r_piece) {
    if (!r_piece) return;
    std::scoped_lock lock(m_mutex);
    if (m_free.size() < kMaxFree) m_free.push_back(std::move(r_piece));
}

void FileWriter::Write(FileTarget& r_target, std::unique_ptr<char[]> r_piece, std::size_t r_size) {
    {
        std::scoped_lock lock(m_mutex);
        ++r_target.queued;
        m_jobs.push_back({&r_target, std::move(r_piece), r_size});
    }
    m_work.notify_one();
}

void FileWriter::Drain(FileTarget& r_target) {
    std::unique_lock lock(m_mutex);
    m_progress.wait(lock, [&] { return r_target.queued == 0; });
}

void FileWriter::WriteNow(FileTarget& r_target, const char* r_data, std::size_t r_size) {
    std::size_t written = 0;
    while (written < r_size) {
        ssize_t n = ::write(r_target.fd, r_data + written, r_size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            r_target.error = n < 0 ? errno : ENOSPC;
            r_target.failed.store(true, std::memory_order_release);
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    if (r_target.written) r_target.written->fetch_add(r_size, std::memory_order_relaxed);
}

void FileWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;  // stopping, and nothing is left to write
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        if (!job.target->failed.load(std::memory_order_acquire)) WriteNow(*job.target, job.piece.get(), job.size);
        lock.lock();
        --job.target->queued;
        if (m_free.size() < kMaxFree) m_free.push_back(std::move(job.piece));
        m_progress.notify_all();
        if (job.piece) {  // a spare beyond what is kept: its memory goes back outside the lock
            lock.unlock();
            job.piece.reset();
            lock.lock();
        }
    }
}

}  // namespace platform::web::detail
