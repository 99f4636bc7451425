#pragma once

#include "platform/engine/BaseEventData.h"
#include "platform/engine/Vector2.h"

namespace platform::engine {

// The data of a pointer event: where the pointer is and how far it moved since the last event.
class PointerEventData : public BaseEventData {
public:
    Vector2 position;
    Vector2 delta;
    int clickCount = 0;
};

}  // namespace platform::engine
