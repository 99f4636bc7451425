#include "core/schedule/ScheduleAwakeValue.h"

#include "core/schedule/SchduleDelayToken.h"
#include "core/schedule/ScheduleGuard.h"

namespace VORODE::SCHEDULE {

ScheduleAwakeValue::~ScheduleAwakeValue() {
    if (!m_fired && m_awaiter) m_awaiter->Abandon();
}

bool ScheduleAwakeValue::Cancelled() const { return m_cancelSource != nullptr && m_cancelSource->cancel(); }

void ScheduleAwakeValue::OnInit() {
    if (!disposed() && (m_delay <= 0.0f || Cancelled())) Fire();
}

void ScheduleAwakeValue::OnUpdate(float r_deltaTime) {
    if (disposed()) return;
    m_delay = m_delay - r_deltaTime;
    if (m_delay <= 0.0f || Cancelled()) Fire();
}

void ScheduleAwakeValue::Fire() {
    m_fired = true;
    RunGuarded([this] { m_awaiter->Completed(); });
    Dispose();
}

}  // namespace VORODE::SCHEDULE
