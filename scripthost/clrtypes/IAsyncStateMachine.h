#pragma once

#include "platform/clr/Value.h"

namespace System {

// The state machine of an async method: each MoveNext runs it to its next await or its end.
class IAsyncStateMachine {
public:
    virtual ~IAsyncStateMachine() = default;
    virtual void MoveNext() = 0;
    virtual void SetStateMachine(const platform::clr::Value& r_stateMachine) = 0;
};

}  // namespace System
