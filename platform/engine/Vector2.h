#pragma once

namespace platform::engine {

// A 2-float vector (UI positions, texture coordinates, sizes).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Vector2&, const Vector2&) = default;
};

}  // namespace platform::engine
