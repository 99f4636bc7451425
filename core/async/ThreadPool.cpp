#include "core/async/ThreadPool.h"

#include <exception>
#include <string>

#include "core/async/ThreadStartHook.h"
#include "platform/log/Log.h"

namespace core {

ThreadPool::ThreadPool(unsigned r_threads) {
    if (r_threads == 0) r_threads = 1;
    m_threads.reserve(r_threads);
    for (unsigned i = 0; i < r_threads; ++i) m_threads.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    for (auto& thread : m_threads) thread.join();
}

void ThreadPool::Run(std::function<void()> r_job) {
    {
        std::scoped_lock lock(m_mutex);
        m_jobs.push_back(std::move(r_job));
    }
    m_ready.notify_one();
}

void ThreadPool::Work() {
    ThreadStartHook::Run();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            platform::log::Error(std::string("A pool job threw: ") + e.what());
        } catch (...) {
            platform::log::Error("A pool job threw an unknown exception");
        }
    }
}

ThreadPool& ThreadPool::Shared() {
    // Deliberately never destroyed: jobs may still be running while the process exits.
    static ThreadPool* pool = new ThreadPool(std::max(2u, std::thread::hardware_concurrency()));
    return *pool;
}

}  // namespace core
