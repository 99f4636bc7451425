#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/lifecycle/Singleton.h"
#include "core/schedule/Awaiter.h"
#include "core/schedule/SchduleDelayToken.h"
#include "core/schedule/ScheduleController.h"

namespace VORODE {

// Frame-driven timers: callbacks after a number of seconds or frames, counted by the engine's
// per-frame tick, and delays that asynchronous routines await. A stateless facade: every call goes
// to the live SCHEDULE::ScheduleController, fetched anew each time (so one is made on first use and
// again after a restart). r_class is the owner, compared by identity; r_tag, when not empty, makes
// the request unique per owner and tag. Main thread only. See ScheduleController for the rules.
class Schedule final : public RURIZODEVU::Singleton<Schedule> {
public:
    static constexpr std::string_view kFullTypeName = "VORODE.Schedule";

    void DelayToDo(const void* r_class, float r_delay, std::function<void()> r_callback, std::string_view r_tag = {}) {
        Controller().PutDelayValue(r_class, r_delay, std::move(r_callback), r_tag);
    }
    template <class T>
    void DelayToDo(const void* r_class, float r_delay, std::type_identity_t<std::function<void(T)>> r_callback, T r_arg,
                   std::string_view r_tag = {}) {
        Controller().PutDelayValue<T>(r_class, r_delay, std::move(r_callback), std::move(r_arg), r_tag);
    }
    void DelayFrameRate(const void* r_class, std::int32_t r_count, std::function<void()> r_callback,
                        std::string_view r_tag = {}) {
        Controller().PutFrameValue(r_class, r_count, std::move(r_callback), r_tag);
    }
    template <class T>
    void DelayFrameRate(const void* r_class, std::int32_t r_count,
                        std::type_identity_t<std::function<void(T)>> r_callback, T r_arg, std::string_view r_tag = {}) {
        Controller().PutFrameValue<T>(r_class, r_count, std::move(r_callback), std::move(r_arg), r_tag);
    }
    void StopScheduleByTag(const void* r_class, std::string_view r_tag) {
        Controller().StopScheduleByTag(r_class, r_tag);
    }
    void Clean(const void* r_class = nullptr) { Controller().Clean(r_class); }
    std::shared_ptr<Awaiter> Delay(float r_delay) { return Controller().Delay(r_delay); }
    std::shared_ptr<Awaiter> Delay(float r_delay, std::shared_ptr<SchduleDelayToken>& r_token) {
        return Controller().Delay(r_delay, r_token);
    }

private:
    static SCHEDULE::ScheduleController& Controller() { return SCHEDULE::ScheduleController::instance(); }
};

}  // namespace VORODE
