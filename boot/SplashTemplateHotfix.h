#pragma once

#include <memory>

#include "boot/SplashTemplate.h"

namespace PROGRAM {

// A splash that hands over to the splash of another template: it instantiates the template and
// runs the splash component found on it.
class SplashTemplateHotfix final : public SplashTemplate {
public:
    std::shared_ptr<platform::engine::Prefab> template_;  // "template"

    bool Run(platform::engine::SceneObject* r_canvas) override;
    void Clear() override;

    platform::engine::SceneObject* instance() const { return m_go.Get(); }

private:
    platform::engine::Ref<platform::engine::SceneObject> m_go;
    platform::engine::Ref<SplashTemplate> m_splash;
};

}  // namespace PROGRAM
