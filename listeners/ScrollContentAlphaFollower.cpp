/*
 * Passes graphics, maximum position and alpha range in constructor order. The range goes as a
 * fresh copy, so later changes to m_alphaRange don't reach it.
 */
#include "listeners/ScrollContentAlphaFollower.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GAME {

core::ObjectArray ScrollContentAlphaFollower::constructorArgs() const {
    return std::make_shared<std::vector<core::Value>>(
        std::vector<core::Value>{core::Value(m_graphics), core::Value(m_positionMax),
                                 core::Value(std::make_shared<platform::engine::Vector2>(m_alphaRange))});
}

}  // namespace GAME
