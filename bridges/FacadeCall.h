#pragma once

#include <span>
#include <string_view>

#include "core/async/Task.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/Value.h"

namespace GAMEPLATFORM {

// A facade operation answered with a task through the call table: the row's task, or the
// operation's fixed answer when the table declines (the table logs why).
class FacadeCall {
public:
    FacadeCall() = delete;

    template <class T, class Fallback>
    static core::Task<T> Run(std::string_view r_class, std::string_view r_method, std::span<const core::Value> r_args,
                             Fallback&& r_fallback) {
        if (auto answer = GAME::InterClassHelper::RunMethod(r_class, r_method, core::Value(), r_args))
            if (auto task = answer.result.TryHost<core::Task<T>>()) return *task;
        return r_fallback();
    }
};

}  // namespace GAMEPLATFORM
