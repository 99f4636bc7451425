#pragma once

#include "platform/engine/BaseEventData.h"
#include "platform/engine/Vector2.h"

namespace platform::engine {

// The data of a navigation move.
class AxisEventData : public BaseEventData {
public:
    Vector2 moveVector;
};

}  // namespace platform::engine
