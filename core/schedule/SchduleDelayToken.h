#pragma once

#include "core/lifecycle/Disposable.h"

namespace VORODE {

// The cancel flag of an awaited delay, shared between the scheduler entry and the caller of
// Schedule::Delay(r_delay, r_token). Cancel() makes the delay end at the next tick as if its time
// had run out; the waiting routine reads cancel() to tell the two apart. Once the entry has ended
// the token is disposed and cancelling it changes nothing. Only the scheduler makes tokens.
// Main thread only.
class SchduleDelayToken final : public RURIZODEVU::Disposable {
public:
    bool cancel() const { return m_cancel; }
    void Cancel() { m_cancel = true; }

private:
    bool m_cancel = false;
};

}  // namespace VORODE
