#pragma once

#include <exception>
#include <string>

#include "platform/clr/ManagedThrow.h"

namespace IL {

// How a failure inside a routed engine call reaches the interpreted caller: as a new
// System.Exception whose message is the failure's message, a line break and the interpreted
// call stack at the call.
class ScriptRoute {
public:
    ScriptRoute() = delete;

    template <class F>
    static decltype(auto) Run(F&& r_route) {
        try {
            return r_route();
        } catch (const std::exception& e) {
            throw Wrapped(e.what());
        }
    }

    static platform::clr::ManagedThrow Wrapped(const std::string& r_message);
};

}  // namespace IL
