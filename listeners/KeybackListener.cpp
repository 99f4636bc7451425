/*
 * Packs the four scene settings into the twin's constructor arguments. Their order is positional,
 * and both enums travel as their 32-bit numbers.
 */
#include "listeners/KeybackListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GAME {

core::ObjectArray KeybackListener::constructorArgs() const {
    return std::make_shared<std::vector<core::Value>>(
        std::vector<core::Value>{core::Value(m_suportAndroid), core::Value(static_cast<std::int32_t>(m_keybackType)),
                                 core::Value(m_suportIphone), core::Value(static_cast<std::int32_t>(m_swipeType))});
}

}  // namespace GAME
