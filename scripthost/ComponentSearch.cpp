#include "scripthost/ComponentSearch.h"

#include "platform/engine/SceneObject.h"

namespace IL {
namespace {

using platform::engine::Component;
using platform::engine::SceneObject;

void Own(const SceneObject& r_object, std::vector<Component*>& r_out) {
    for (const auto& component : r_object.components())
        if (component->alive()) r_out.push_back(component.get());
}

void Descend(const SceneObject& r_object, bool r_includeInactive, std::vector<Component*>& r_out) {
    // An inactive object's descendants are inactive in the hierarchy too.
    if (!r_includeInactive && !r_object.activeInHierarchy()) return;
    Own(r_object, r_out);
    for (const SceneObject* child : r_object.children()) Descend(*child, r_includeInactive, r_out);
}

}  // namespace

std::vector<Component*> ComponentSearch::Components(SceneObject& r_object, Scope r_scope, bool r_includeInactive) {
    std::vector<Component*> found;
    switch (r_scope) {
        case Scope::Self:
            Own(r_object, found);
            break;
        case Scope::Children:
            Descend(r_object, r_includeInactive, found);
            break;
        case Scope::Parent:
            for (const SceneObject* object = &r_object; object != nullptr; object = object->parent())
                if (r_includeInactive || object->activeInHierarchy()) Own(*object, found);
            break;
    }
    return found;
}

}  // namespace IL
