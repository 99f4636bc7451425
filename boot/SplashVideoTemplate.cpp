#include "boot/SplashVideoTemplate.h"

#include "platform/log/Log.h"

namespace PROGRAM {
namespace {

using platform::engine::SceneObject;
using platform::engine::VideoPlayer;

std::shared_ptr<platform::engine::Component> FromTemplate(const platform::engine::PrefabFields& r_fields,
                                                          const platform::engine::Prefab& r_owner) {
    auto splash = std::make_shared<SplashVideoTemplate>();
    splash->template_ = r_owner.Resolve(r_fields.Text("template"));
    return splash;
}

const bool g_registered =
    (platform::engine::Prefab::RegisterComponent("PROGRAM.SplashVideoTemplate", FromTemplate), true);

platform::engine::Ref<VideoPlayer> PlayerRef(VideoPlayer& r_player) {
    return platform::engine::Ref<VideoPlayer>(std::static_pointer_cast<VideoPlayer>(r_player.shared_from_this()));
}

}  // namespace

bool SplashVideoTemplate::Run(SceneObject* r_canvas) {
    SceneObject* object = Place(template_, r_canvas);
    if (object == nullptr) return false;
    m_go = SplashTemplate::RefTo(*object);
    VideoPlayer* video = nullptr;
    if (SceneObject* start = object->FindChild("start")) video = start->GetComponent<VideoPlayer>();
    if (video == nullptr) video = object->GetComponent<VideoPlayer>();
    if (video == nullptr) {
        platform::log::Error("splash -> video为空");
        DestroyObject(m_go);
        return false;
    }
    if (video->clip.empty()) {
        platform::log::Error("splash -> video.clip为空");
        DestroyObject(m_go);
        return false;
    }
    m_video = PlayerRef(*video);
    object->SetActive(true);
    if (SceneObject* end = object->FindChild("end")) {
        m_end = SplashTemplate::RefTo(*end);
        end->SetActive(false);
    }
    video->sceneObject().SetActive(true);
    std::weak_ptr<SplashVideoTemplate> self = std::static_pointer_cast<SplashVideoTemplate>(shared_from_this());
    video->loopPointReached.push_back([self](VideoPlayer&) {
        if (auto splash = self.lock()) splash->OnLoopPoint();
    });
    video->Play();
    return true;
}

void SplashVideoTemplate::OnLoopPoint() {
    // A looping start clip comes here at every turn: each turn shows the end part again, only the
    // first one ends the splash.
    if (SceneObject* end = m_end.Get()) {
        end->SetActive(true);
        if (auto* video = end->GetComponent<VideoPlayer>(); video != nullptr && !video->clip.empty()) video->Play();
    }
    if (m_reported) return;
    m_reported = true;
    ReportCompleted();
}

void SplashVideoTemplate::Clear() {
    if (SceneObject* end = m_end.Get()) end->SetActive(false);
    DestroyObject(m_go);
}

}  // namespace PROGRAM
