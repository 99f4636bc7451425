#pragma once

#include <utility>

#include "platform/clr/ManagedError.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/ScriptException.h"

namespace IL {

// Runs interpreted code that a host service calls back (a posted call, a delayed action, a
// request's callback). A managed exception leaves it as ScriptException, so the service's failure
// report (the drain's, the checker's, the request's) prints the interpreted stack trace rather
// than the host's.
class ScriptCallback {
public:
    ScriptCallback() = delete;

    template <class F>
    static void Run(F&& r_callback) {
        try {
            std::forward<F>(r_callback)();
        } catch (const platform::clr::ManagedThrow& thrown) {
            throw ScriptException(
                platform::clr::ManagedError{thrown.type(), thrown.message(), thrown.stackText(), thrown.exception()});
        }
    }
};

}  // namespace IL
