#include "core/dispatch/GameThreadMethodArgs.h"

#include <utility>

namespace VORODE {

GameThreadMethodArgs::GameThreadMethodArgs(const core::HostClass& r_class, const core::HostClass::Method& r_methodInfo,
                                           core::Value r_target, std::vector<core::Value> r_args)
    : m_class(&r_class), m_methodInfo(&r_methodInfo), m_target(std::move(r_target)), m_args(std::move(r_args)) {}

void GameThreadMethodArgs::RunMethod() { m_methodInfo->invoke(m_target, m_args); }

}  // namespace VORODE
