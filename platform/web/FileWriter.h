#pragma once

// Writes the bodies of file downloads on a thread of its own, so that the network thread goes
// back to its sockets while the file system takes the bytes. Internal to platform/web.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::web::detail {

// One file being written. The network thread owns it; the writer only writes to `fd` and
// records the first failure.
struct FileTarget {
    int fd = -1;
    std::atomic<std::uint64_t>* written = nullptr;  // advanced once bytes are in the file
    int error = 0;                                  // the first write's errno, set before `failed`
    std::atomic<bool> failed{false};                // once set, later pieces are dropped
    std::size_t queued = 0;                         // pieces not yet written; guarded by the writer's mutex
};

class FileWriter {
public:
    static constexpr std::size_t kPieceSize = 256 * 1024;

    FileWriter();
    ~FileWriter();  // writes what is queued, then stops
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // A piece of kPieceSize bytes to fill; waits while too many pieces wait to be written, so that
    // a slow disk holds the transfers back rather than filling memory.
    std::unique_ptr<char[]> Take();
    // Gives back a piece that holds nothing to write.
    void Give(std::unique_ptr<char[]> r_piece);
    // Queues r_size bytes of r_piece for r_target; pieces of one target are written in order.
    void Write(FileTarget& r_target, std::unique_ptr<char[]> r_piece, std::size_t r_size);
    // Returns once every piece queued for r_target is written (or dropped after a failure).
    void Drain(FileTarget& r_target);
    // Writes on the calling thread; only with nothing of r_target queued.
    static void WriteNow(FileTarget& r_target, const char* r_data, std::size_t r_size);

private:
    struct Job {
        FileTarget* target;
        std::unique_ptr<char[]> piece;
        std::size_t size;
    };
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_work;      // the writer waits for jobs
    std::condition_variable m_progress;  // Take and Drain wait for jobs to finish
    std::deque<Job> m_jobs;
    std::vector<std::unique_ptr<char[]>> m_free;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace platform::web::detail
