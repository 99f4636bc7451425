#pragma once

#include "platform/engine/Vector2.h"

namespace platform::engine {

// A UI element's rectangle: its size, its pivot (0 to 1 on each axis) and where the pivot lies
// on the screen, in pixels.
struct RectTransform {
    Vector2 size{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 screenPosition;
};

}  // namespace platform::engine
