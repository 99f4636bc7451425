#pragma once

#include <cstdint>
#include <functional>

#include "platform/clr/ManagedRef.h"

namespace IL {

// What the call bindings of the host surface make of the managed owners and callbacks that
// interpreted code hands to the host's services.
class SurfaceCallbacks {
public:
    SurfaceCallbacks() = delete;

    // A managed owner crosses as the id the host surface gave it (0 for none); the host only
    // compares owners, so the id stands in for the object as the service's key.
    static const void* OwnerOf(std::int64_t r_owner) {
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(r_owner));
    }

    // A managed Action as a host callback that reports an interpreted exception with the
    // interpreted stack (ScriptCallback); no delegate gives no callback.
    static std::function<void()> ActionOf(platform::clr::ManagedRef r_action);
};

}  // namespace IL
