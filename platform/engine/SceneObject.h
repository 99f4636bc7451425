#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

class Player;

// A named object of the scene with an active flag, a parent, ordered children and an ordered list
// of components. Made and destroyed only through the Player, on the main thread.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Player& r_player, std::string r_name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string r_name) { m_name = std::move(r_name); }
    // The scene's label for the object ("Untagged" unless set); Player::FindWithTag looks it up.
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string r_tag) { m_tag = std::move(r_tag); }
    bool alive() const { return !m_destroyed; }
    bool destroyRequested() const { return m_destroyRequested; }
    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const;
    void SetActive(bool r_active);
    bool persistent() const { return m_persistent; }

    SceneObject* parent() const { return m_parent; }
    const std::vector<SceneObject*>& children() const { return m_children; }
    void SetParent(SceneObject* r_parent);

    // Adds a component of type T; its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... r_args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(r_args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // Adds a component made elsewhere (from an object template); its Awake and OnEnable run
    // before this returns when the object is active.
    Component& AttachComponent(std::shared_ptr<Component> r_component) {
        Component& ref = *r_component;
        Attach(std::move(r_component));
        return ref;
    }

    // The direct child of that name that is not destroyed, else nullptr.
    SceneObject* FindChild(std::string_view r_name) const;

    // The first live component of type T (or derived from it), else nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : m_components)
            if (component->alive())
                if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return m_components; }

    Player& player() const { return m_player; }

    Transform transform;

private:
    friend class Player;
    void Attach(std::shared_ptr<Component> r_component);
    void PropagateActive(bool r_wasActive);

    Player& m_player;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_active = true;
    bool m_persistent = false;
    bool m_destroyRequested = false;
    bool m_destroyed = false;
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
};

}  // namespace platform::engine
