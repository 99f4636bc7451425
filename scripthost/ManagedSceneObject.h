#pragma once

#include <cstdint>

#include "platform/clr/ManagedRef.h"

namespace platform::clr {
class Domain;
}
namespace platform::engine {
class SceneObject;
}

namespace IL {

// Scene objects handed to interpreted code: an Engine.SceneObject face keeps a number in
// HostHandles that refers to the host object without keeping it in the scene. Main thread.
class ManagedSceneObject {
public:
    ManagedSceneObject() = delete;

    // A new number for r_object (the face's finalizer lets it go).
    static std::int64_t Take(platform::engine::SceneObject& r_object);
    // The live object of a face's number; a released number or a destroyed object throws a
    // System.NullReferenceException, as using a destroyed object does.
    static platform::engine::SceneObject& Require(std::int64_t r_handle);
    // A new managed face of r_object. Throws ScriptException when the host surface cannot make it.
    static platform::clr::ManagedRef Wrap(platform::clr::Domain& r_domain, platform::engine::SceneObject& r_object);
};

}  // namespace IL
