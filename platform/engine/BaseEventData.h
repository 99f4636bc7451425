#pragma once

namespace platform::engine {

// The data of a UI event; the event kinds with more to say derive from it.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;

    // Set by a handler that consumed the event.
    bool used = false;
};

}  // namespace platform::engine
