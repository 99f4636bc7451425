#pragma once

#include <exception>
#include <utility>

#include "core/lifecycle/Disposable.h"

namespace VORODE::SCHEDULE {

// Writes a failed scheduler callback to the platform's error log as "{0}\n{1}": the message, a
// line feed, the stack trace.
void LogScheduleFailure(const std::exception_ptr& r_error);

// Runs one scheduler callback so that its failure is logged and the rest of the tick goes on.
template <class Call>
void RunGuarded(Call&& r_call) noexcept {
    try {
        std::forward<Call>(r_call)();
    } catch (...) {
        LogScheduleFailure(std::current_exception());
    }
}

// Fires a callback entry: the callback runs only when there is an owner and a callback, and the
// entry ends in every case. The callback is kept until the entry is removed, so a callback that
// ends its own entry (Clean of its owner) does not free itself while it runs.
template <class Action, class... Args>
void FireCallback(RURIZODEVU::Disposable& r_entry, const void* r_class, const Action& r_action,
                  const Args&... r_args) noexcept {
    if (r_class != nullptr && r_action) RunGuarded([&] { r_action(r_args...); });
    r_entry.Dispose();
}

}  // namespace VORODE::SCHEDULE
