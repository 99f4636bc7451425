#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Player.h"

namespace platform::engine {

SceneObject::SceneObject(Player& r_player, std::string r_name) : m_player(r_player), m_name(std::move(r_name)) {}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* object = this; object != nullptr; object = object->m_parent)
        if (!object->m_active) return false;
    return true;
}

void SceneObject::SetActive(bool r_active) {
    if (m_active == r_active || m_destroyed) return;
    bool parentActive = m_parent == nullptr || m_parent->activeInHierarchy();
    bool wasSelf = m_active;
    m_active = r_active;
    PropagateActive(parentActive && wasSelf);
}

void SceneObject::PropagateActive(bool r_wasActive) {
    // Walk this object and its descendants; a component gets OnEnable when it becomes active and
    // enabled, OnDisable when it stops being so.
    struct Walker {
        static void Visit(SceneObject& r_object, bool r_was) {
            bool now = r_object.activeInHierarchy();
            if (r_was != now) {
                // By index and holding each component: Awake and OnEnable may add components.
                for (std::size_t i = 0; i < r_object.m_components.size(); ++i) {
                    std::shared_ptr<Component> held = r_object.m_components[i];
                    Component& c = *held;
                    if (c.m_destroyed) continue;
                    if (now && !c.m_awakeSent) {
                        c.m_awakeSent = true;
                        c.Awake();
                    }
                    if (c.m_destroyed || !c.m_enabled) continue;
                    if (now && !c.m_enableSent) {
                        c.m_enableSent = true;
                        c.OnEnable();
                    } else if (!now && c.m_enableSent) {
                        c.m_enableSent = false;
                        c.OnDisable();
                    }
                }
            }
            for (SceneObject* child : r_object.m_children) Visit(*child, r_was && child->m_active);
        }
    };
    Walker::Visit(*this, r_wasActive);
}

SceneObject* SceneObject::FindChild(std::string_view r_name) const {
    for (SceneObject* child : m_children)
        if (!child->m_destroyed && child->m_name == r_name) return child;
    return nullptr;
}

void SceneObject::SetParent(SceneObject* r_parent) {
    if (r_parent == m_parent || r_parent == this) return;
    for (SceneObject* p = r_parent; p != nullptr; p = p->m_parent)
        if (p == this) return;  // would make a cycle
    bool was = activeInHierarchy();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = r_parent;
    if (m_parent) m_parent->m_children.push_back(this);
    PropagateActive(was);
}

void SceneObject::Attach(std::shared_ptr<Component> r_component) {
    Component& component = *r_component;
    component.m_sceneObject = this;
    m_components.push_back(std::move(r_component));
    m_player.Register(component);
    // A component of an inactive object wakes when the object first becomes active.
    if (!activeInHierarchy()) return;
    component.m_awakeSent = true;
    component.Awake();
    if (!component.m_destroyed && component.m_enabled && activeInHierarchy() && !component.m_enableSent) {
        component.m_enableSent = true;
        component.OnEnable();
    }
}

}  // namespace platform::engine
