#pragma once

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace RURIZODEVU {

// The list of persistent scene objects, so that a restart can destroy them all at once. Main
// thread only.
class PersistentObjectManager {
public:
    // Appends the object (duplicates are kept).
    static void Register(platform::engine::SceneObject& r_go);
    // Asks the engine to destroy every registered object that is still alive, in registration
    // order, and always leaves the list empty. The objects' destruction hooks run when the engine
    // carries the destruction out, after Clear() has returned.
    static void Clear();
    static std::size_t Count();

private:
    static std::vector<platform::engine::Ref<platform::engine::SceneObject>>& List();
};

}  // namespace RURIZODEVU
