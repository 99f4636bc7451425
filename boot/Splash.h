#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/SplashTemplate.h"
#include "content/res/IAssetLoader.h"
#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"

namespace PROGRAM {

// The start scene's splash, chosen by language from the first of three sources that runs one: the
// downloaded bundle "Other/Splash/Configures/" + the build prefix, the built-in folder
// "Splash/Configures", the built-in template "Splash/default". A source's text asset "configures"
// lists language entries in its order of preference; the first one the player wants (from
// "language.json" in the storage root, else the device language) names the template, "Unknown"
// when none is wanted.
//
// Run calls the completion exactly once: when the running splash ends, or at once when none can
// run, whatever fails on the way. A source that fails leaves nothing in the scene. Everything Run
// made stays until the component is destroyed, which clears it and unloads the assets it no longer
// uses. Main thread only.
class Splash final : public platform::engine::Component {
public:
    void Run(platform::engine::SceneObject* r_canvas, std::function<void()> r_onCompleted);

    // The wanted languages: "language.json"'s numbers in order, else the device language alone.
    static std::vector<std::int32_t> WantedLanguages();

    // What runs, for the scene's owner and for tests.
    SplashTemplate* running() const;
    platform::engine::SceneObject* instance() const { return m_go.Get(); }

protected:
    void OnDestroy() override;

private:
    bool TrySource(VORODE::IAssetLoader& r_loader, const std::string& r_folder,
                   const std::vector<std::int32_t>& r_wanted, platform::engine::SceneObject* r_canvas);
    void RunDefault(platform::engine::SceneObject* r_canvas);

    std::function<void()> m_onCompleted;
    std::shared_ptr<platform::engine::Prefab> m_template;
    platform::engine::Ref<platform::engine::SceneObject> m_go;
    platform::engine::Ref<SplashTemplate> m_splash;
    std::shared_ptr<platform::engine::Prefab> m_template_default;
    SplashTemplate* m_splash_default = nullptr;  // owned by m_template_default
    bool m_defaultTried = false;
    bool m_running = false;  // a template's Run answered true: it reports the end
};

}  // namespace PROGRAM
