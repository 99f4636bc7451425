/*
 * Wraps another splash: Run instantiates a prefab, finds the SplashTemplate on it and delegates to
 * that. The inner splash reports straight to this one's onCompleted, and Clear undoes both layers.
 */
#include "boot/SplashTemplateHotfix.h"

#include "platform/engine/Player.h"

namespace PROGRAM {
namespace {

std::shared_ptr<platform::engine::Component> FromTemplate(const platform::engine::PrefabFields& r_fields,
                                                          const platform::engine::Prefab& r_owner) {
    auto splash = std::make_shared<SplashTemplateHotfix>();
    splash->template_ = r_owner.Resolve(r_fields.Text("template"));
    return splash;
}

// The registration happens as a side effect of initialising this constant.
const bool g_registered =
    (platform::engine::Prefab::RegisterComponent("PROGRAM.SplashTemplateHotfix", FromTemplate), true);

}  // namespace

bool SplashTemplateHotfix::Run(platform::engine::SceneObject* r_canvas) {
    platform::engine::Player* player = platform::engine::Player::Current();
    if (!platform::engine::Alive(template_) || player == nullptr) return false;
    platform::engine::SceneObject& object = template_->Instantiate(*player);
    m_go = RefTo(object);
    SplashTemplate* inner = object.GetComponent<SplashTemplate>();
    if (inner == nullptr) {
        DestroyObject(m_go);
        return false;
    }
    m_splash =
        platform::engine::Ref<SplashTemplate>(std::static_pointer_cast<SplashTemplate>(inner->shared_from_this()));
    // This is a copy, so onCompleted has to be set on the wrapper before its Run; a later change
    // would not reach the inner splash.
    inner->onCompleted = onCompleted;
    if (inner->Run(r_canvas)) return true;
    // Nothing runs: take the object away rather than leave it in the scene.
    m_splash.Reset();
    DestroyObject(m_go);
    return false;
}

void SplashTemplateHotfix::Clear() {
    // The inner splash clears first, while the object carrying it still exists. After a failed Run
    // both references are empty and this does nothing.
    if (SplashTemplate* inner = m_splash.Get()) inner->Clear();
    m_splash.Reset();
    DestroyObject(m_go);
}

}  // namespace PROGRAM
