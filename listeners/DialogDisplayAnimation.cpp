/*
 * Packs the two scene values into the interpreted behaviour's constructor arguments: m_displays
 * first, then m_destroys.
 */
#include "listeners/DialogDisplayAnimation.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GAME {

core::ObjectArray DialogDisplayAnimation::constructorArgs() const {
    return std::make_shared<std::vector<core::Value>>(
        std::vector<core::Value>{core::Value(m_displays), core::Value(m_destroys)});
}

}  // namespace GAME
