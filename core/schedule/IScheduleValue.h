#pragma once

#include "core/lifecycle/Disposable.h"

namespace VORODE::SCHEDULE {

// One scheduler entry. It has ended once it is disposed (it fired, or was stopped or cleaned);
// the controller's next tick removes it, and a disposed entry's OnUpdate does nothing.
class IScheduleValue : public RURIZODEVU::Disposable {
public:
    // Called once, right after the entry is made; fires it at once when it is already due.
    virtual void OnInit() = 0;
    // One frame; r_deltaTime is the frame time in seconds.
    virtual void OnUpdate(float r_deltaTime) = 0;
    // Whether the entry belongs to that owner.
    virtual bool EqualsClass(const void* r_class) const = 0;
};

}  // namespace VORODE::SCHEDULE
