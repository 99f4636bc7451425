#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "core/async/Task.h"
#include "core/lifecycle/Disposable.h"

namespace VORODE {

namespace SCHEDULE {
class ScheduleAwakeValue;
}  // namespace SCHEDULE

// What Schedule::Delay hands out: an awaitable that goes from not completed to completed once.
// Callers may also make and complete awaiters of their own. Main thread only.
//
// A routine awaits it with co_await, on the std::shared_ptr that Delay returns or on the object
// itself (any coroutine, core::Task routines included). Completed() sets the flag and resumes the
// waiting routine inline; the continuation is taken out before it runs, so a routine resumes at
// most once however often Completed() is called. Cancel() only sets the flag: an await that has
// not begun goes on at once, one already waiting is not resumed by it.
//
// Lifetime: the awaiter owns the routine suspended on it until it resumes it. A routine that can
// no longer be resumed (the awaiter goes, or the scheduler entry that would have completed it is
// dropped uncompleted) has its frame destroyed instead of leaking. Awaiting through the shared
// pointer does not by itself keep the awaiter alive while the routine waits (a copy the routine
// keeps in a local does); whoever is to complete it holds it.
class Awaiter : public RURIZODEVU::Disposable {
public:
    class Operation;

    Awaiter() = default;

    bool IsCompleted() const { return m_completed; }
    // Stores r_continuation, replacing (and letting go of) any earlier one; it runs at the next
    // Completed(), not at once, even when the awaiter has already completed.
    virtual void OnCompleted(std::function<void()> r_continuation);
    void GetResult() const {}
    // Sets the flag, then runs the waiting continuation, if any, once. A continuation that throws
    // is logged (its message, through Log::Error).
    void Completed();
    void Cancel() { m_completed = true; }
    Awaiter& GetAwaiter() { return *this; }

    // The C++ awaitable protocol.
    bool await_ready() const noexcept { return m_completed; }
    void await_suspend(std::coroutine_handle<> r_routine);
    void await_resume() const noexcept {}

private:
    friend class SCHEDULE::ScheduleAwakeValue;
    // Destroys the routine waiting here: whoever was to complete the awaiter has gone.
    void Abandon();

    core::detail::Continuation m_continuation;
    bool m_completed = false;
};

// co_await on a std::shared_ptr<Awaiter>. The shared pointer is let go when the routine suspends,
// so a routine and its awaiter do not keep each other alive.
class Awaiter::Operation {
public:
    explicit Operation(std::shared_ptr<Awaiter> r_awaiter) : m_awaiter(std::move(r_awaiter)) {}
    bool await_ready() const noexcept { return m_awaiter->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> r_routine) {
        // This operation lives in the routine's frame, which the last reference may destroy.
        std::shared_ptr<Awaiter> awaiter = std::move(m_awaiter);
        awaiter->await_suspend(r_routine);
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<Awaiter> m_awaiter;
};

inline Awaiter::Operation operator co_await(std::shared_ptr<Awaiter> r_awaiter) {
    return Awaiter::Operation(std::move(r_awaiter));
}

}  // namespace VORODE
