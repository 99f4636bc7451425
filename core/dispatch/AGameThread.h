#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "core/lifecycle/Disposable.h"
#include "platform/clock/Clock.h"

namespace VORODE {

// The base of a worker thread that calls OnThreadUpdate every updateMillisecond milliseconds
// (never more often than every 200 ms) until a step returns false or throws, or Abort() is called.
//
// - Start() (any thread): when not running, marks the worker running, runs OnStart on the calling
//   thread, then starts the step loop; the first step comes at once, its delta measured from
//   Start(). An OnStart that throws leaves the worker not running and starts nothing.
// - Abort() (any thread): marks the worker stopped and runs OnAbort on the calling thread. It does
//   not interrupt a step; a sleeping worker wakes and ends without another step. An Abort() that
//   races with OnStart takes effect once OnStart has returned, on the thread that called Start().
// - A step that returns false or throws (logged: message, line break, stack trace) stops the
//   worker; OnAbort then runs on the worker.
// OnStart and OnAbort run once per run, also when Start() and Abort() race. A worker that wakes
// after its run was stopped touches nothing of the next run. Deltas come from the monotonic clock
// (platform::clock::Current().Steady()) and sleeps go through the installed Sleeper.
//
// Lifetime: the object must be owned by a std::shared_ptr to start; each running step loop keeps
// it alive, so it is never destroyed under its worker. Subclasses guard their own state: steps run
// on the worker while other threads may call Start() and Abort().
class AGameThread : public RURIZODEVU::Disposable, public std::enable_shared_from_this<AGameThread> {
public:
    AGameThread();
    ~AGameThread() override;

    void Start();
    void Abort();
    bool IsRunning() const;

    // Waits until every step loop of this object has ended and its thread is gone; false when
    // r_timeout passes first. For shutdown and tests; never from a step of this object.
    bool WaitForIdle(std::chrono::milliseconds r_timeout = std::chrono::seconds(10));
    // Waits until at most r_count step loops are left; a stopped loop lingers until it notices.
    bool WaitForLoops(std::size_t r_count, std::chrono::milliseconds r_timeout = std::chrono::seconds(10));

    // How workers sleep between steps (the real sleeper unless a test installs one); runs started
    // afterwards use it. nullptr restores the real sleeper.
    static void SetSleeper(std::shared_ptr<platform::clock::Sleeper> r_sleeper);

protected:
    // One step, on the worker; r_deltaTime is the seconds since the previous step (or since
    // Start()). true goes on, false stops the worker.
    virtual bool OnThreadUpdate(float r_deltaTime) = 0;
    // The step interval in milliseconds; read once per run, and 200 or less means 200.
    virtual int updateMillisecond() = 0;
    virtual void OnStart(AGameThread& r_thread);
    virtual void OnAbort(AGameThread& r_thread);
    // Dispose() stops a running worker, once.
    void OnDispose() override;

private:
    struct Run;
    void Loop(std::shared_ptr<AGameThread> r_self, std::shared_ptr<Run> r_run);
    bool StepGuarded(float r_deltaTime);
    // Stops the run when it is still the current one; true when this call stopped it.
    bool StopRun(const Run& r_run);
    bool IsCurrent(const Run& r_run) const;
    void ForgetEndedRuns();

    mutable std::mutex m_lock;
    std::condition_variable m_runEnded;
    std::shared_ptr<Run> m_thread;             // the current run; none when not running
    std::vector<std::shared_ptr<Run>> m_runs;  // runs not yet seen to have ended
};

}  // namespace VORODE
