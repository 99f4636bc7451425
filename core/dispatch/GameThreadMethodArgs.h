#pragma once

#include <vector>

#include "core/calltable/HostClass.h"
#include "core/calltable/Value.h"
#include "core/dispatch/GameThreadArgs.h"

namespace VORODE {

// A main-thread call made by name: a registered class, one of its operations, the target (none
// for a static operation) and the arguments. Running it calls the operation; its result is
// dropped, and what it throws reaches the drain like any queued call's exception.
class GameThreadMethodArgs final : public GameThreadMainThreadArgs {
public:
    GameThreadMethodArgs(const core::HostClass& r_class, const core::HostClass::Method& r_methodInfo,
                         core::Value r_target, std::vector<core::Value> r_args);

    const core::HostClass& type() const { return *m_class; }
    const core::HostClass::Method& method() const { return *m_methodInfo; }
    const core::Value& target() const { return m_target; }
    const std::vector<core::Value>& args() const { return m_args; }

protected:
    void RunMethod() override;

private:
    friend class GameThreadByName;

    // Registry entries live for the process, so plain pointers are safe to keep.
    const core::HostClass* m_class;
    const core::HostClass::Method* m_methodInfo;
    core::Value m_target;
    std::vector<core::Value> m_args;
};

}  // namespace VORODE
