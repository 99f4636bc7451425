#pragma once

namespace platform::engine {

// A 4-float vector; a sprite's texture rectangle as (min x, min y, max x, max y).
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    friend bool operator==(const Vector4&, const Vector4&) = default;
};

}  // namespace platform::engine
