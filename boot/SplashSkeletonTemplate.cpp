/*
 * Plays a skeletal animation as a splash. FromTemplate fills the component from a prefab's stored
 * fields, and Run places the object and builds a timed sequence whose callbacks switch animations
 * through Play and finally report completion. Clear stops that sequence and removes the object.
 */
#include "boot/SplashSkeletonTemplate.h"

#include "platform/log/Log.h"

namespace PROGRAM {
namespace {

// The "template" text is resolved through the owning prefab. A missing duration counts as 0, so
// the end animation then follows the entry with no wait.
std::shared_ptr<platform::engine::Component> FromTemplate(const platform::engine::PrefabFields& r_fields,
                                                          const platform::engine::Prefab& r_owner) {
    auto splash = std::make_shared<SplashSkeletonTemplate>();
    splash->template_ = r_owner.Resolve(r_fields.Text("template"));
    splash->skeleton_enter = r_fields.Text("skeleton_enter");
    splash->skeleton_duration = r_fields.Number("skeleton_duration", 0.0f);
    splash->skeleton_end = r_fields.Text("skeleton_end");
    return splash;
}

// Initialising this constant performs the registration; the comma operator only supplies the value
// true.
const bool g_registered =
    (platform::engine::Prefab::RegisterComponent("PROGRAM.SplashSkeletonTemplate", FromTemplate), true);

}  // namespace

bool SplashSkeletonTemplate::Run(platform::engine::SceneObject* r_canvas) {
    platform::engine::SceneObject* object = Place(template_, r_canvas);
    if (object == nullptr) return false;
    // Stored before the component check, so the failure branch can remove the placed object
    // through DestroyObject.
    m_go = RefTo(*object);
    auto* animation = object->GetComponent<platform::engine::SkeletonAnimation>();
    if (animation == nullptr) {
        platform::log::Error("splash -> animation为空");
        DestroyObject(m_go);
        return false;
    }
    m_animation = platform::engine::Ref<platform::engine::SkeletonAnimation>(
        std::static_pointer_cast<platform::engine::SkeletonAnimation>(animation->shared_from_this()));
    object->SetActive(true);

    // The sequence outlives nothing: it holds the template weakly, and Clear kills it.
    std::weak_ptr<SplashSkeletonTemplate> self = std::static_pointer_cast<SplashSkeletonTemplate>(shared_from_this());
    m_sequence = platform::engine::TweenSequence::Create();
    // With skeleton_duration = 2 the entry starts at 0 s, the end animation at 2 s, and the report
    // follows directly. Fields are read through the locked pointer when a callback fires, except
    // the duration, which is fixed here.
    m_sequence
        ->AppendCallback([self] {
            if (auto splash = self.lock()) splash->Play(splash->skeleton_enter);
        })
        .AppendInterval(skeleton_duration)
        .AppendCallback([self] {
            if (auto splash = self.lock()) splash->Play(splash->skeleton_end);
        })
        .AppendCallback([self] {
            if (auto splash = self.lock()) splash->ReportCompleted();
        });
    m_sequence->Play();
    return true;
}

void SplashSkeletonTemplate::Play(const std::string& r_name) {
    if (auto* animation = m_animation.Get()) animation->SetAnimation(0, r_name, false);
}

void SplashSkeletonTemplate::Clear() {
    // The sequence is killed before the object goes, so no later step plays on it or reports. A
    // second Clear finds both empty and does nothing.
    if (m_sequence) m_sequence->Kill();
    m_sequence.reset();
    DestroyObject(m_go);
}

}  // namespace PROGRAM
