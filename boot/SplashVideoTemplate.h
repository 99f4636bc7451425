#pragma once

#include <memory>

#include "boot/SplashTemplate.h"
#include "platform/engine/VideoPlayer.h"

namespace PROGRAM {

// A splash that is a video: the player on the instance's child "start" (or on the instance itself)
// plays, and at its first loop point the child "end" shows (playing its own clip when it has one)
// and the splash reports its end.
class SplashVideoTemplate final : public SplashTemplate {
public:
    std::shared_ptr<platform::engine::Prefab> template_;  // "template"

    bool Run(platform::engine::SceneObject* r_canvas) override;
    void Clear() override;

    platform::engine::SceneObject* instance() const { return m_go.Get(); }
    platform::engine::VideoPlayer* video() const { return m_video.Get(); }

private:
    void OnLoopPoint();

    platform::engine::Ref<platform::engine::SceneObject> m_go;
    platform::engine::Ref<platform::engine::VideoPlayer> m_video;
    platform::engine::Ref<platform::engine::SceneObject> m_end;
    bool m_reported = false;
};

}  // namespace PROGRAM
