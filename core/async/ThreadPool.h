#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace core {

// The host's worker pool for short jobs off the main thread (merging downloaded parts, unpacking a
// ZIP, a UDP connect step). Jobs run in the order they were queued, on any of the pool's threads;
// results go back to the main thread through GameThreadSingleton::RunOnMainThread. A job that
// throws is logged and the pool goes on.
class ThreadPool {
public:
    explicit ThreadPool(unsigned r_threads);
    ~ThreadPool();  // finishes the queued jobs, then joins
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Run(std::function<void()> r_job);

    // The process-wide pool (as many threads as cores, at least 2), made on first use.
    static ThreadPool& Shared();

private:
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace core
