#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Vector2.h"

namespace platform::engine {

// Conversions between the screen and UI rectangles.
class RectTransformUtility {
public:
    RectTransformUtility() = delete;

    // r_screenPoint in r_rect's local coordinates (origin at its pivot). False, leaving r_local
    // unchanged, when the point cannot be mapped (a point that is not finite).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& r_rect, Vector2 r_screenPoint,
                                                   const Camera* r_camera, Vector2& r_local);
};

}  // namespace platform::engine
