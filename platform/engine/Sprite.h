#pragma once

#include "platform/engine/Vector4.h"

namespace platform::engine {

// The part of a sprite the UI reads: its inner texture rectangle, (min x, min y, max x, max y)
// in texture coordinates.
struct Sprite {
    Vector4 innerUV{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform::engine
