#include "platform/engine/Prefab.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"
#include "platform/log/Log.h"

namespace platform::engine {
namespace {

std::map<std::string, Prefab::Factory, std::less<>>& Factories() {
    static std::map<std::string, Prefab::Factory, std::less<>> factories;
    return factories;
}

Prefab::Placer& ThePlacer() {
    static Prefab::Placer placer;
    return placer;
}

Vector3 ReadVector3(const nlohmann::json& r_value, Vector3 r_default) {
    if (!r_value.is_array()) return r_default;
    float parts[3] = {r_default.x, r_default.y, r_default.z};
    for (std::size_t i = 0; i < 3 && i < r_value.size(); ++i)
        if (r_value[i].is_number()) parts[i] = r_value[i].get<float>();
    return {parts[0], parts[1], parts[2]};
}

Prefab::Node ReadNode(const nlohmann::json& r_json) {
    if (!r_json.is_object()) throw std::runtime_error("an object of a template is not a JSON object");
    Prefab::Node node;
    node.name = r_json.value("name", std::string());
    node.active = r_json.value("active", true);
    Transform& transform = node.transform;
    if (auto it = r_json.find("position"); it != r_json.end()) transform.localPosition = ReadVector3(*it, {});
    if (auto it = r_json.find("scale"); it != r_json.end()) transform.localScale = ReadVector3(*it, {1, 1, 1});
    if (auto it = r_json.find("euler"); it != r_json.end()) transform.localEulerAngles = ReadVector3(*it, {});
    if (auto it = r_json.find("anchoredPosition"); it != r_json.end()) {
        transform.isRectTransform = true;
        transform.anchoredPosition3D = ReadVector3(*it, {});
    }
    if (auto it = r_json.find("sizeDelta"); it != r_json.end()) {
        transform.isRectTransform = true;
        const Vector3 size = ReadVector3(*it, {});
        transform.sizeDelta = {size.x, size.y};
    }
    if (auto it = r_json.find("components"); it != r_json.end() && it->is_array())
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) continue;
            PrefabFields fields;
            for (const auto& [key, value] : entry.items())
                if (key != "type") fields.Set(key, value.is_string() ? value.get<std::string>() : value.dump());
            node.components.emplace_back(entry["type"].get<std::string>(), std::move(fields));
        }
    if (auto it = r_json.find("children"); it != r_json.end() && it->is_array())
        for (const auto& child : *it) node.children.push_back(ReadNode(child));
    return node;
}

}  // namespace

std::shared_ptr<Prefab> Prefab::Decode(std::string r_name, std::span<const std::uint8_t> r_bytes) {
    try {
        const auto json = nlohmann::json::parse(r_bytes.begin(), r_bytes.end());
        return std::make_shared<Prefab>(std::move(r_name), ReadNode(json));
    } catch (const std::exception& error) {
        log::Error("template " + r_name + " cannot be read: " + error.what());
        return nullptr;
    }
}

void Prefab::RegisterComponent(std::string r_typeName, Factory r_factory) {
    Factories()[std::move(r_typeName)] = std::move(r_factory);
}

void Prefab::SetPlacer(Placer r_placer) { ThePlacer() = std::move(r_placer); }

std::shared_ptr<Prefab> Prefab::Resolve(std::string_view r_name) const {
    return m_resolver && !r_name.empty() ? m_resolver(r_name) : nullptr;
}

std::shared_ptr<Component> Prefab::Make(const std::string& r_type, const PrefabFields& r_fields) const {
    auto& factories = Factories();
    auto found = factories.find(r_type);
    if (found == factories.end()) {
        log::Error("template " + name() + ": no component type " + r_type);
        return nullptr;
    }
    return found->second(r_fields, *this);
}

void Prefab::Build(Player& r_player, const Node& r_node, SceneObject& r_object) const {
    r_object.transform = r_node.transform;
    // Children first, inactive ones included, so a component waking on the root finds its tree.
    for (const Node& child : r_node.children) {
        SceneObject& made = r_player.CreateObject(child.name);
        made.SetActive(false);
        made.SetParent(&r_object);
        Build(r_player, child, made);
        made.SetActive(child.active);
    }
    for (const auto& [type, fields] : r_node.components) {
        if (!Factories().contains(type) && ThePlacer() && ThePlacer()(type, fields, r_object)) continue;
        if (auto component = Make(type, fields)) r_object.AttachComponent(std::move(component));
    }
}

SceneObject& Prefab::Instantiate(Player& r_player) const {
    SceneObject& object = r_player.CreateObject(m_root.name);
    object.SetActive(false);
    Build(r_player, m_root, object);
    object.SetActive(m_root.active);
    return object;
}

const std::vector<std::shared_ptr<Component>>& Prefab::AssetComponents() const {
    if (!m_assetComponentsMade) {
        m_assetComponentsMade = true;
        for (const auto& [type, fields] : m_root.components)
            if (auto component = Make(type, fields)) m_assetComponents.push_back(std::move(component));
    }
    return m_assetComponents;
}

}  // namespace platform::engine
