/*
 * Hands the scene's padding value to the interpreted behaviour as its only constructor argument.
 */
#include "listeners/FixedIpxToLayoutGroup.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GAME {

core::ObjectArray FixedIpxToLayoutGroup::constructorArgs() const {
    return std::make_shared<std::vector<core::Value>>(std::vector<core::Value>{core::Value(m_padding)});
}

}  // namespace GAME
