/*
 * Hands the interpreted twin its accepted characters as the only constructor argument, read at
 * call time.
 */
#include "listeners/InputFieldClamp.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GAME {

core::ObjectArray InputFieldClamp::constructorArgs() const {
    return std::make_shared<std::vector<core::Value>>(std::vector<core::Value>{core::Value(m_text_clamp)});
}

}  // namespace GAME
