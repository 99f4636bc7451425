#include "platform/engine/BuiltinTemplates.h"

#include <map>

#include "platform/engine/SceneObject.h"

namespace platform::engine {
namespace {

std::map<std::string, BuiltinTemplates::Builder, std::less<>>& Templates() {
    static std::map<std::string, BuiltinTemplates::Builder, std::less<>> templates;
    return templates;
}

}  // namespace

void BuiltinTemplates::Register(std::string r_path, Builder r_builder) {
    if (r_builder)
        Templates()[std::move(r_path)] = std::move(r_builder);
    else
        Templates().erase(r_path);
}

bool BuiltinTemplates::Contains(std::string_view r_path) { return Templates().find(r_path) != Templates().end(); }

SceneObject* BuiltinTemplates::Instantiate(std::string_view r_path, SceneObject& r_parent) {
    auto found = Templates().find(r_path);
    if (found == Templates().end()) return nullptr;
    const Builder builder = found->second;  // a builder may register templates itself
    SceneObject& root = builder(r_parent);
    if (root.parent() != &r_parent) root.SetParent(&r_parent);
    return &root;
}

void BuiltinTemplates::ResetForTesting() { Templates().clear(); }

}  // namespace platform::engine
