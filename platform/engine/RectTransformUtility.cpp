#include "platform/engine/RectTransformUtility.h"

#include <cmath>

namespace platform::engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& r_rect, Vector2 r_screenPoint,
                                                              const Camera*, Vector2& r_local) {
    if (!std::isfinite(r_screenPoint.x) || !std::isfinite(r_screenPoint.y)) return false;
    r_local = {r_screenPoint.x - r_rect.screenPosition.x, r_screenPoint.y - r_rect.screenPosition.y};
    return true;
}

}  // namespace platform::engine
