#pragma once

#include <cstdint>
#include <string_view>

#include "bridges/BusySlot.h"
#include "core/async/Task.h"

namespace GAMEPLATFORM {

// Asks the plug-in for the store's review request, once per process: the first request's source
// stays in the slot after it is answered, so every later one answers false at once without asking.
// The answer arrives on the plug-in's thread and completes the task there.
class InAppReviewInter {
public:
    static constexpr std::string_view JAVA_CLASS = "com.corvan.game.InAppReview";
    static constexpr std::string_view LISTENER = "com.corvan.game.InAppReview$OnListener";

    InAppReviewInter() = delete;

    static core::Task<bool> Show();
    // The listener's "onCallback": true for any answer but 0.
    static void OnShowFinish(std::int32_t r_result);

    static void Reset();  // a fresh process (tests)

private:
    static BusySlot<bool>& Slot();
};

}  // namespace GAMEPLATFORM
