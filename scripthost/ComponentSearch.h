#pragma once

#include <vector>

namespace platform::engine {
class Component;
class SceneObject;
}  // namespace platform::engine

namespace IL {

// The engine's walk for component lookups: the live components of an object, of the object and
// its descendants (depth first, each object's own components before its children's, children in
// order), or of the object and its ancestors (nearest first). Objects that are not active in the
// hierarchy are left out unless r_includeInactive. Main thread only.
class ComponentSearch {
public:
    enum class Scope { Self, Children, Parent };

    ComponentSearch() = delete;

    static std::vector<platform::engine::Component*> Components(platform::engine::SceneObject& r_object, Scope r_scope,
                                                                bool r_includeInactive);
};

}  // namespace IL
