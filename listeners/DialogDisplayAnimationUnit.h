#pragma once

#include <cstdint>

#include "core/calltable/Value.h"
#include "listeners/DialogDisplayAnimationType.h"

namespace GAME {

// One animated part of a dialog as the scene sets it; only the interpreted dialog animation reads
// these values.
struct DialogDisplayAnimationUnit {
    core::Value transform;  // the rectangle transform that moves; none by default
    DialogDisplayAnimationType type = DialogDisplayAnimationType::SCREEN_LEFT;
    std::int32_t curve = 1;  // the tween's easing identifier: linear
    float duration = 0.0f;
};

}  // namespace GAME
