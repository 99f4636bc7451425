#pragma once

#include <utility>

#include "platform/clr/ManagedError.h"

namespace IL {

// Where interpreted code's failures end when nothing in the game caught them: one error line in
// the Log's form (time-stamped), the exception's type and message, a line break and the
// interpreted stack. The host goes on: a failure of game code is an ordinary bug, never the end of
// the process.
class ScriptFailure {
public:
    ScriptFailure() = delete;

    static void Report(const platform::clr::ManagedError& r_error);
    // Reports the exception being handled (inside a catch block).
    static void ReportCurrent() noexcept;

    // Runs interpreted code that nothing else guards (a call posted to the main thread's
    // synchronization context) and reports whatever it throws.
    template <class F>
    static void Contain(F&& r_call) noexcept {
        try {
            std::forward<F>(r_call)();
        } catch (...) {
            ReportCurrent();
        }
    }
};

}  // namespace IL
