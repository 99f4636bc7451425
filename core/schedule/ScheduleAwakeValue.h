#pragma once

#include <memory>

#include "core/schedule/Awaiter.h"
#include "core/schedule/IScheduleValue.h"

namespace VORODE {
class SchduleDelayToken;
}

namespace VORODE::SCHEDULE {

// An awaited delay: completes its awaiter once the frame times counted off reach the delay (at
// once when it is not positive). It belongs to no owner, so only Clean of everything ends it
// early, and then its awaiter never completes: when the entry is dropped, the routine waiting on
// the awaiter is destroyed rather than left suspended for ever.
class ScheduleAwakeValue : public IScheduleValue {
public:
    ScheduleAwakeValue(float r_delay, std::shared_ptr<Awaiter> r_awaiter)
        : ScheduleAwakeValue(nullptr, r_delay, std::move(r_awaiter)) {}
    ~ScheduleAwakeValue() override;

    void OnInit() override;
    void OnUpdate(float r_deltaTime) override;
    bool EqualsClass(const void*) const override { return false; }

protected:
    // r_token, when given, ends the wait early once cancelled (the token form).
    ScheduleAwakeValue(const SchduleDelayToken* r_token, float r_delay, std::shared_ptr<Awaiter> r_awaiter)
        : m_cancelSource(r_token), m_delay(r_delay), m_awaiter(std::move(r_awaiter)) {}

private:
    bool Cancelled() const;
    void Fire();

    const SchduleDelayToken* m_cancelSource;
    float m_delay;
    std::shared_ptr<Awaiter> m_awaiter;
    bool m_fired = false;
};

}  // namespace VORODE::SCHEDULE
