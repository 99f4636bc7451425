#pragma once

#include <functional>

#include "core/schedule/IScheduleValue.h"
#include "core/schedule/ScheduleGuard.h"

namespace VORODE::SCHEDULE {

// A callback after a number of seconds: due at once when the delay is not positive, else on the
// first tick that takes the seconds left below zero. A delay that is not a number never fires.
class ScheduleDelayValue final : public IScheduleValue {
public:
    ScheduleDelayValue(const void* r_class, std::function<void()> r_action, float r_delay)
        : m_class(r_class), m_action(std::move(r_action)), m_delay(r_delay) {}

    void OnInit() override {
        if (!disposed() && m_delay <= 0.0f) FireCallback(*this, m_class, m_action);
    }
    void OnUpdate(float r_deltaTime) override {
        if (disposed()) return;
        m_delay = m_delay - r_deltaTime;
        if (m_delay < 0.0f) FireCallback(*this, m_class, m_action);
    }
    bool EqualsClass(const void* r_class) const override { return r_class == m_class; }

private:
    const void* m_class;
    std::function<void()> m_action;
    float m_delay;
};

}  // namespace VORODE::SCHEDULE
