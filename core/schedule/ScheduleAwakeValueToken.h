#pragma once

#include <memory>

#include "core/schedule/SchduleDelayToken.h"
#include "core/schedule/ScheduleAwakeValue.h"

namespace VORODE::SCHEDULE {

// An awaited delay that its token can end early: a cancelled token completes the awaiter at the
// next tick, as if the time had run out. Ending the entry disposes the token.
class ScheduleAwakeValueToken final : public ScheduleAwakeValue {
public:
    ScheduleAwakeValueToken(std::shared_ptr<SchduleDelayToken> r_token, float r_delay,
                            std::shared_ptr<Awaiter> r_awaiter)
        : ScheduleAwakeValue(r_token.get(), r_delay, std::move(r_awaiter)), m_token(std::move(r_token)) {}

protected:
    void OnDispose() override {
        m_token->Dispose();
        ScheduleAwakeValue::OnDispose();
    }

private:
    std::shared_ptr<SchduleDelayToken> m_token;
};

}  // namespace VORODE::SCHEDULE
