#pragma once

#include <cstdint>
#include <functional>

#include "core/schedule/IScheduleValue.h"
#include "core/schedule/ScheduleGuard.h"

namespace VORODE::SCHEDULE {

// ScheduleFrameValue with a one-argument payload handed to the callback.
template <class T>
class ScheduleFrameValueT final : public IScheduleValue {
public:
    ScheduleFrameValueT(const void* r_class, std::function<void(T)> r_action, std::int32_t r_frame, T r_arg)
        : m_class(r_class), m_action(std::move(r_action)), m_frame(r_frame), m_arg(std::move(r_arg)) {}

    void OnInit() override {
        if (!disposed() && m_frame <= 0) FireCallback(*this, m_class, m_action, m_arg);
    }
    void OnUpdate(float) override {
        if (disposed()) return;
        m_frame = m_frame - 1;
        if (m_frame < 0) FireCallback(*this, m_class, m_action, m_arg);
    }
    bool EqualsClass(const void* r_class) const override { return r_class == m_class; }

private:
    const void* m_class;
    std::function<void(T)> m_action;
    std::int32_t m_frame;
    T m_arg;
};

}  // namespace VORODE::SCHEDULE
