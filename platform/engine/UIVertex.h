#pragma once

#include "platform/engine/Color32.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace platform::engine {

// One vertex of a UI mesh: position, colour and first texture coordinate.
struct UIVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv0;

    friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

}  // namespace platform::engine
