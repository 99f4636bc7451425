#pragma once

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace platform::engine {

// A scene object's placement relative to its parent. The headless engine keeps the local values
// only: nothing is drawn, so no world matrix is derived from them. A UI object also has a
// rectangle placement (anchored position and size delta).
struct Transform {
    Vector3 localPosition;
    Vector3 localScale{1.0f, 1.0f, 1.0f};
    Vector3 localEulerAngles;
    bool isRectTransform = false;
    Vector3 anchoredPosition3D;
    Vector2 sizeDelta;
};

}  // namespace platform::engine
