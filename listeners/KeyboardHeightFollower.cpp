/*
 * Passes the input field first and the bottom limit second, as the twin's positional constructor
 * arguments.
 */
#include "listeners/KeyboardHeightFollower.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GAME {

core::ObjectArray KeyboardHeightFollower::constructorArgs() const {
    return std::make_shared<std::vector<core::Value>>(
        std::vector<core::Value>{core::Value(m_inputField), core::Value(m_bottomLimit)});
}

}  // namespace GAME
