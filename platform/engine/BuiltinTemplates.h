#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::engine {

class SceneObject;

// Scene-object templates packaged with the app, by resource path: the app's content registers how
// each one is built (its objects, components and their references), and instantiating one builds
// a new copy under a parent. Main thread only.
class BuiltinTemplates {
public:
    // Builds the template's root under r_parent and answers it.
    using Builder = std::function<SceneObject&(SceneObject& r_parent)>;

    BuiltinTemplates() = delete;

    // Replaces an earlier template of the path; a null builder removes it.
    static void Register(std::string r_path, Builder r_builder);
    static bool Contains(std::string_view r_path);
    // A new copy as a child of r_parent, or nullptr when the path names no template.
    static SceneObject* Instantiate(std::string_view r_path, SceneObject& r_parent);

    static void ResetForTesting();
};

}  // namespace platform::engine
