#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Color32.h"

namespace platform::engine {

// A float RGBA colour, each channel nominally 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // Each channel clamped to [0, 1], times 255, rounded to the nearest byte (ties to even).
    Color32 ToColor32() const { return {Byte(r), Byte(g), Byte(b), Byte(a)}; }

    static std::uint8_t Byte(float r_channel) {
        return static_cast<std::uint8_t>(std::nearbyint(std::clamp(r_channel, 0.0f, 1.0f) * 255.0f));
    }
};

}  // namespace platform::engine
