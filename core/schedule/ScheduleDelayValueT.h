#pragma once

#include <functional>

#include "core/schedule/IScheduleValue.h"
#include "core/schedule/ScheduleGuard.h"

namespace VORODE::SCHEDULE {

// ScheduleDelayValue with a one-argument payload handed to the callback.
template <class T>
class ScheduleDelayValueT final : public IScheduleValue {
public:
    ScheduleDelayValueT(const void* r_class, std::function<void(T)> r_action, float r_delay, T r_arg)
        : m_class(r_class), m_action(std::move(r_action)), m_delay(r_delay), m_arg(std::move(r_arg)) {}

    void OnInit() override {
        if (!disposed() && m_delay <= 0.0f) FireCallback(*this, m_class, m_action, m_arg);
    }
    void OnUpdate(float r_deltaTime) override {
        if (disposed()) return;
        m_delay = m_delay - r_deltaTime;
        if (m_delay < 0.0f) FireCallback(*this, m_class, m_action, m_arg);
    }
    bool EqualsClass(const void* r_class) const override { return r_class == m_class; }

private:
    const void* m_class;
    std::function<void(T)> m_action;
    float m_delay;
    T m_arg;
};

}  // namespace VORODE::SCHEDULE
