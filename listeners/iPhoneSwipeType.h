#pragma once

#include <cstdint>

namespace GAME {

// Which edge swipe counts as going back.
enum class iPhoneSwipeType : std::int32_t { Any = 0, LeftToRight = 1, RightToLeft = 2 };

}  // namespace GAME
