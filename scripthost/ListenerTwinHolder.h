#pragma once

#include "platform/clr/ManagedRef.h"

namespace IL {

// A host component whose behaviour lives in an interpreted listener twin, as the script host's
// component lookups see it (the listener components implement it). Main thread only.
class ListenerTwinHolder {
public:
    // The twin's interpreted instance; none when the component has no listener twin. The first
    // read makes the twin.
    virtual platform::clr::ManagedRef listenerTwinInstance() = 0;

protected:
    ~ListenerTwinHolder() = default;
};

}  // namespace IL
