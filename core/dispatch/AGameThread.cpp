#include "core/dispatch/AGameThread.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

#include "core/async/ThreadStartHook.h"
#include "core/util/Exception.h"
#include "platform/clock/SleeperSlot.h"
#include "platform/log/Log.h"

namespace VORODE {
namespace {

constexpr int kShortestInterval = 200;

platform::clock::SleeperSlot& Sleepers() {
    static platform::clock::SleeperSlot slot;
    return slot;
}

// Threads of step loops that have ended, until they are joined: by WaitForIdle(), or at the end
// of the process. A loop cannot join its own thread, and a worker that is never started or
// destroyed again (an interpreted one whose object lives until the process ends) would otherwise
// leave it unjoined for good. The list itself is never destroyed: a loop still running when the
// process ends hands its thread over after the last join, and that one is let go instead.
class EndedThreads {
public:
    static EndedThreads& Instance() {
        static EndedThreads* s_instance = new EndedThreads();
        static AtExit s_atExit;
        return *s_instance;
    }
    void Add(std::thread r_thread) {
        std::scoped_lock lock(m_mutex);
        if (m_closed)
            r_thread.detach();
        else
            m_threads.push_back(std::move(r_thread));
    }
    // Each has nothing left to do but return, so the joins are short.
    void JoinAll() {
        std::vector<std::thread> threads;
        {
            std::scoped_lock lock(m_mutex);
            threads.swap(m_threads);
        }
        for (std::thread& thread : threads) {
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach();  // an object let go by its own last loop, waiting from its destructor
            else
                thread.join();
        }
    }

private:
    struct AtExit {
        ~AtExit() {
            EndedThreads& threads = Instance();
            {
                std::scoped_lock lock(threads.m_mutex);
                threads.m_closed = true;
            }
            threads.JoinAll();
        }
    };
    std::mutex m_mutex;
    std::vector<std::thread> m_threads;
    bool m_closed = false;  // the process is ending: nobody joins later arrivals
};

void LogFailure(const std::exception_ptr& r_error) {
    platform::log::Error(core::ExceptionMessage(r_error) + "\n" + core::ExceptionStackTrace(r_error));
}

}  // namespace

// One Start() to stop. Its previous-step time lives in the loop, not here, so a worker that outlives
// its run cannot disturb the next one.
struct AGameThread::Run {
    enum Phase : int { kStarting, kStarted, kAbortRequested };
    std::atomic<int> phase{kStarting};
    platform::clock::SteadyTime startTime;
    std::stop_source stop;  // wakes the worker's sleep when the run is stopped
    std::shared_ptr<platform::clock::Sleeper> sleeper;
    std::thread thread;  // guarded by m_lock
    bool ended = false;  // guarded by m_lock
};

AGameThread::AGameThread() = default;

// Every step loop holds a reference and hands its thread over when it ends, so nothing is left to
// join here.
AGameThread::~AGameThread() = default;

void AGameThread::OnStart(AGameThread&) {}
void AGameThread::OnAbort(AGameThread&) {}
void AGameThread::OnDispose() { Abort(); }

void AGameThread::SetSleeper(std::shared_ptr<platform::clock::Sleeper> r_sleeper) {
    Sleepers().Set(std::move(r_sleeper));
}

bool AGameThread::IsRunning() const {
    std::scoped_lock lock(m_lock);
    return m_thread != nullptr;
}

bool AGameThread::IsCurrent(const Run& r_run) const {
    std::scoped_lock lock(m_lock);
    return m_thread.get() == &r_run;
}

bool AGameThread::StopRun(const Run& r_run) {
    std::scoped_lock lock(m_lock);
    if (m_thread.get() != &r_run) return false;
    m_thread.reset();
    return true;
}

void AGameThread::Start() {
    std::shared_ptr<AGameThread> self = weak_from_this().lock();
    if (!self) throw std::logic_error("AGameThread: a worker must be owned by a std::shared_ptr to start");
    ForgetEndedRuns();

    auto run = std::make_shared<Run>();
    {
        std::scoped_lock lock(m_lock);
        if (m_thread) return;
        m_thread = run;
    }
    run->startTime = platform::clock::Current().Steady();
    run->sleeper = Sleepers().Get();

    try {
        OnStart(*this);
    } catch (...) {
        // The run never started: nothing is running and no OnAbort is owed.
        StopRun(*run);
        throw;
    }
    int phase = Run::kStarting;
    if (!run->phase.compare_exchange_strong(phase, Run::kStarted)) {
        // Aborted while OnStart ran; the abort was left to this thread.
        OnAbort(*this);
        return;
    }

    try {
        std::scoped_lock lock(m_lock);
        run->thread = std::thread(&AGameThread::Loop, this, self, run);
        m_runs.push_back(run);
    } catch (...) {
        if (StopRun(*run)) OnAbort(*this);
        throw;
    }
}

void AGameThread::Abort() {
    // Stopping the run lets its loop end and drop its reference, which may be the last one; this
    // call keeps the object alive until OnAbort has returned.
    std::shared_ptr<AGameThread> self = weak_from_this().lock();
    std::shared_ptr<Run> run;
    {
        std::scoped_lock lock(m_lock);
        run = std::move(m_thread);
        m_thread.reset();
    }
    if (!run) return;
    run->stop.request_stop();
    int phase = Run::kStarting;
    if (run->phase.compare_exchange_strong(phase, Run::kAbortRequested)) return;
    OnAbort(*this);
}

bool AGameThread::StepGuarded(float r_deltaTime) {
    try {
        return OnThreadUpdate(r_deltaTime);
    } catch (...) {
        LogFailure(std::current_exception());
        return false;
    }
}

void AGameThread::Loop([[maybe_unused]] std::shared_ptr<AGameThread> r_self, std::shared_ptr<Run> r_run) {
    core::ThreadStartHook::Run();
    try {
        int interval = kShortestInterval;
        bool goOn = true;
        try {
            interval = std::max(updateMillisecond(), kShortestInterval);
        } catch (...) {
            LogFailure(std::current_exception());
            goOn = false;
        }
        platform::clock::SteadyTime previous = r_run->startTime;
        // Ownership first: a worker whose run was stopped while it slept ends before it reads the
        // clock or steps.
        while (goOn && IsCurrent(*r_run)) {
            platform::clock::SteadyTime now = platform::clock::Current().Steady();
            float delta = std::chrono::duration<float>(now - previous).count();
            previous = now;
            if (!StepGuarded(delta)) break;
            r_run->sleeper->SleepFor(std::chrono::milliseconds(interval), r_run->stop.get_token());
        }
        // A step that said stop (or failed) stops its own run, unless an Abort() got there first
        // and has run OnAbort on its own thread; a run stopped from outside is left alone.
        if (StopRun(*r_run)) OnAbort(*this);
    } catch (...) {
        LogFailure(std::current_exception());
    }
    {
        std::scoped_lock lock(m_lock);
        r_run->ended = true;
        // Start() assigned the handle under this lock, so it is set by now.
        if (r_run->thread.joinable()) EndedThreads::Instance().Add(std::move(r_run->thread));
    }
    m_runEnded.notify_all();
    // r_self goes last: it may be the final reference, and then the destructor runs here.
}

void AGameThread::ForgetEndedRuns() {
    std::scoped_lock lock(m_lock);
    std::erase_if(m_runs, [](const auto& r_run) { return r_run->ended; });
}

bool AGameThread::WaitForLoops(std::size_t r_count, std::chrono::milliseconds r_timeout) {
    std::unique_lock lock(m_lock);
    return m_runEnded.wait_for(lock, r_timeout, [&] {
        return static_cast<std::size_t>(std::count_if(m_runs.begin(), m_runs.end(),
                                                      [](const auto& r_run) { return !r_run->ended; })) <= r_count;
    });
}

bool AGameThread::WaitForIdle(std::chrono::milliseconds r_timeout) {
    if (!WaitForLoops(0, r_timeout)) return false;
    ForgetEndedRuns();
    // Joins every ended loop's thread, this object's among them: after this, none of them still
    // holds the object.
    EndedThreads::Instance().JoinAll();
    return true;
}

}  // namespace VORODE
