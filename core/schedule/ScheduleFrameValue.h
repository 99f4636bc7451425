#pragma once

#include <cstdint>
#include <functional>

#include "core/schedule/IScheduleValue.h"
#include "core/schedule/ScheduleGuard.h"

namespace VORODE::SCHEDULE {

// A callback after a number of frames: due at once for a count of 0 or less, else on the tick that
// takes the frames left below zero, which is the (count + 1)-th tick after the request.
class ScheduleFrameValue final : public IScheduleValue {
public:
    ScheduleFrameValue(const void* r_class, std::function<void()> r_action, std::int32_t r_frame)
        : m_class(r_class), m_action(std::move(r_action)), m_frame(r_frame) {}

    void OnInit() override {
        if (!disposed() && m_frame <= 0) FireCallback(*this, m_class, m_action);
    }
    void OnUpdate(float) override {
        if (disposed()) return;
        m_frame = m_frame - 1;  // stored counts are at least 1, so this never wraps
        if (m_frame < 0) FireCallback(*this, m_class, m_action);
    }
    bool EqualsClass(const void* r_class) const override { return r_class == m_class; }

private:
    const void* m_class;
    std::function<void()> m_action;
    std::int32_t m_frame;
};

}  // namespace VORODE::SCHEDULE
