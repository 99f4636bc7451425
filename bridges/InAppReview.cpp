#include "bridges/InAppReview.h"

#include "core/calltable/InterClassHelper.h"

namespace GAMEPLATFORM {

core::Task<bool> InAppReview::Show() {
    if (auto answer = GAME::InterClassHelper::RunMethod(CLASS_NAME, "Show"))
        if (auto task = answer.result.TryHost<core::Task<bool>>()) return *task;
    return core::Task<bool>::FromResult(false);
}

}  // namespace GAMEPLATFORM
