#include "core/schedule/Awaiter.h"

#include <exception>
#include <utility>

#include "core/lifecycle/Log.h"
#include "core/util/Exception.h"

namespace VORODE {

void Awaiter::OnCompleted(std::function<void()> r_continuation) {
    // The earlier continuation is let go last: dropping it may end the routine that held this
    // awaiter.
    core::detail::Continuation previous = std::exchange(m_continuation, {});
    m_continuation = core::detail::Continuation(std::move(r_continuation));
}

void Awaiter::await_suspend(std::coroutine_handle<> r_routine) {
    core::detail::Continuation previous = std::exchange(m_continuation, {});
    m_continuation = core::detail::Continuation(r_routine);
}

void Awaiter::Completed() {
    m_completed = true;
    // Taken out before it runs: a second Completed() finds nothing to resume. The resumed routine
    // may let go of this awaiter, so nothing of it is touched afterwards.
    core::detail::Continuation continuation = std::exchange(m_continuation, {});
    try {
        continuation.Run();
    } catch (...) {
        RURIZODEVU::Log::Error(core::ExceptionMessage(std::current_exception()));
    }
}

void Awaiter::Abandon() { core::detail::Continuation dropped = std::exchange(m_continuation, {}); }

}  // namespace VORODE
