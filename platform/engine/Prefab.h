#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/PrefabFields.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

class Player;
class SceneObject;

// A stored object template: a tree of named objects with their placement and components, made
// into scene objects by Instantiate. Its text is JSON:
//
//   {"name": "Logo", "active": true, "position": [x, y, z], "scale": [x, y, z], "euler": [x, y, z],
//    "anchoredPosition": [x, y, z], "sizeDelta": [w, h],        (either makes it a UI object)
//    "components": [{"type": "SkeletonAnimation", "animations": "enter:1.5,end:0.5"}, ...],
//    "children": [ ...objects of the same form... ]}
//
// Every member is optional. A component entry names its type (as registered with
// RegisterComponent, or a type the placer knows) and holds its field values; other entries'
// members are the fields. Component types nobody knows are left out with an engine error line, as
// the engine drops a missing script. A field naming another template is looked up through the resolver of the source
// the template came from (the same bundle, or the same built-in folder), when the component is made.
//
// The template's root components also exist on the asset itself, made once when first asked for
// and never attached to a scene object, as an engine asset's components are.
//
// Main thread only.
class Prefab final : public Object {
public:
    struct Node {
        std::string name;
        bool active = true;
        Transform transform;
        std::vector<std::pair<std::string, PrefabFields>> components;
        std::vector<Node> children;
    };
    using Resolver = std::function<std::shared_ptr<Prefab>(std::string_view r_name)>;
    using Factory = std::function<std::shared_ptr<Component>(const PrefabFields& r_fields, const Prefab& r_owner)>;

    Prefab(std::string r_name, Node r_root) : Object(std::move(r_name)), m_root(std::move(r_root)) {}

    static const EngineType& StaticType();
    const EngineType& type() const override { return StaticType(); }

    // None, with an engine error line, when the bytes are not a template's JSON.
    static std::shared_ptr<Prefab> Decode(std::string r_name, std::span<const std::uint8_t> r_bytes);
    // Makes components of the type name from templates; a later registration replaces an earlier.
    static void RegisterComponent(std::string r_typeName, Factory r_factory);
    // Places a component of a type no factory makes (the script host: a script component named by
    // the game's class) on the object being built, still inactive; false when it knows no such
    // type. Not asked for the asset's own components.
    using Placer = std::function<bool(const std::string& r_type, const PrefabFields& r_fields, SceneObject& r_object)>;
    static void SetPlacer(Placer r_placer);

    void SetResolver(Resolver r_resolver) { m_resolver = std::move(r_resolver); }
    // Another template of this template's source, or none.
    std::shared_ptr<Prefab> Resolve(std::string_view r_name) const;

    // A new root object of the scene (no parent) built from the template, components awake.
    SceneObject& Instantiate(Player& r_player) const;

    // The first component of the asset itself that is a T, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : AssetComponents())
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }
    const Node& root() const { return m_root; }

private:
    const std::vector<std::shared_ptr<Component>>& AssetComponents() const;
    void Build(Player& r_player, const Node& r_node, SceneObject& r_object) const;
    std::shared_ptr<Component> Make(const std::string& r_type, const PrefabFields& r_fields) const;

    Node m_root;
    Resolver m_resolver;
    mutable bool m_assetComponentsMade = false;
    mutable std::vector<std::shared_ptr<Component>> m_assetComponents;
};

}  // namespace platform::engine
