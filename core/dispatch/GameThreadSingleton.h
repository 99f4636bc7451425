#pragma once

#include <any>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/dispatch/GameThreadArgs.h"
#include "core/lifecycle/Singleton.h"
#include "core/util/SlotMap.h"
#include "platform/clock/Clock.h"

namespace VORODE {

// The road from other threads back to the main thread, and delayed calls.
//
// RunOnMainThread (any thread) queues a call on a lock-free first-in first-out queue that the main
// thread drains once per frame (SingletonManager's tick); calls queued during a drain run in the
// same drain. Each posting thread writes a lane of its own, and the drain merges the lanes so that
// a call posted after another one returned (on any thread) runs after it. DelayToDo (any thread) asks for an action to
// run on the delayed-call checker thread after a number of milliseconds, counted down in passes 200 ms apart; tagged
// requests are keyed by (owner, tag) and a request for a key that is still held is dropped. One lock guards the delayed
// list, the tagged map and the checker handle; it is released while an action runs and while the
// checker sleeps.
//
// The first read of `instance` must happen on the main thread (Cache() at start-up does it).
class GameThreadSingleton final : public RURIZODEVU::Singleton<GameThreadSingleton> {
public:
    static constexpr std::string_view kFullTypeName = "VORODE.GameThreadSingleton";

    GameThreadSingleton();
    ~GameThreadSingleton() override;

    void Cache() {}

    // Queues r_action(r_arg) for the main thread; the handle can cancel it before it is taken.
    std::shared_ptr<GameThreadMainThreadArgs> RunOnMainThread(std::function<void(const std::any&)> r_action,
                                                              std::any r_arg = {});
    // The same for a call without an argument.
    std::shared_ptr<GameThreadMainThreadArgs> RunOnMainThread(std::function<void()> r_action);
    // Queues a ready-made call (the by-name forms make their own kind) and returns it.
    std::shared_ptr<GameThreadMainThreadArgs> RunOnMainThread(std::shared_ptr<GameThreadMainThreadArgs> r_call) {
        Enqueue(r_call);
        return r_call;
    }

    // r_delayTime in seconds; the milliseconds are r_delayTime * 1000 in single precision,
    // truncated toward zero (saturating; NaN gives 0).
    void DelayToDo(const void* r_class, float r_delayTime, std::function<void()> r_action, std::string_view r_tag = {});
    void DelayToDo(const void* r_class, double r_delayTime, std::function<void()> r_action,
                   std::string_view r_tag = {}) {
        DelayToDo(r_class, static_cast<float>(r_delayTime), std::move(r_action), r_tag);
    }
    void DelayToDo(const void* r_class, int r_miniSecond, std::function<void()> r_action, std::string_view r_tag = {});
    // Cancels the pending tagged call under (owner, tag); an empty tag does nothing.
    void CancelDelayToDo(const void* r_class, std::string_view r_tag);

    // How the checker thread sleeps between passes (the real sleeper unless a test installs one).
    // Takes effect for checker threads started afterwards.
    static void SetCheckerSleeper(std::shared_ptr<platform::clock::Sleeper> r_sleeper);

    // Introspection for tests and benchmarks.
    std::size_t PendingDelayCount() const;
    bool CheckerRunning() const;
    // Runs one checker pass on the calling thread, as the checker thread would (benchmarks).
    void RunCheckerPassForTesting();
    // Longest time one pass held the lock, since the last call (benchmarks).
    std::chrono::nanoseconds TakeLongestLockHold();

protected:
    void OnUpdate() override;
    void OnRetire() override;

private:
    struct Queue;
    void Enqueue(const std::shared_ptr<GameThreadMainThreadArgs>& r_args);
    void AddDelay(const void* r_class, int r_miniSecond, std::function<void()> r_action, std::string_view r_tag);
    void CheckerLoop(std::stop_token r_stop, std::shared_ptr<platform::clock::Sleeper> r_sleeper);
    // One pass; returns false (clearing the checker handle when r_endWhenIdle) when nothing is
    // pending.
    bool CheckerPass(bool r_endWhenIdle);
    // Runs a due entry's action with the lock released, then disposes the entry.
    void RunDue(GameThreadDelayArgs& r_entry, std::unique_lock<std::mutex>& r_lock);
    void NoteHold(platform::clock::SteadyTime r_since);

    std::unique_ptr<Queue> m_queueMainThreadArgs;

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<GameThreadDelayArgs>> m_listDelayArgs;  // untagged, request order
    core::SlotMap<GameThreadDelayKey, std::shared_ptr<GameThreadDelayArgs>, GameThreadDelayKeyEqualityComparer>
        m_dicDelayArgs;
    bool m_threadCheckDelayToDo = false;  // a checker thread runs (its handle is m_checker)
    std::jthread m_checker;
    std::vector<GameThreadDelayKey> m_keySnapshot;  // reused by every pass
    std::atomic<std::int64_t> m_longestHoldNs{0};
};

}  // namespace VORODE
