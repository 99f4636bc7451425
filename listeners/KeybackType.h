#pragma once

#include <cstdint>

namespace GAME {

// Which key event counts as the back key.
enum class KeybackType : std::int32_t { KeyDown = 0, KeyUp = 1 };

}  // namespace GAME
