#pragma once

#include <memory>
#include <string>

#include "boot/SplashTemplate.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/TweenSequence.h"

namespace PROGRAM {

// A splash that is a skeletal animation: it plays the entry animation, and skeleton_duration
// seconds later the end animation, reporting its end as the end animation starts. The end
// animation goes on until Clear.
class SplashSkeletonTemplate final : public SplashTemplate {
public:
    std::shared_ptr<platform::engine::Prefab> template_;  // "template"
    std::string skeleton_enter;
    float skeleton_duration = 0.0f;
    std::string skeleton_end;

    bool Run(platform::engine::SceneObject* r_canvas) override;
    void Clear() override;

    platform::engine::SceneObject* instance() const { return m_go.Get(); }
    platform::engine::SkeletonAnimation* animation() const { return m_animation.Get(); }

private:
    void Play(const std::string& r_name);

    platform::engine::Ref<platform::engine::SceneObject> m_go;
    platform::engine::Ref<platform::engine::SkeletonAnimation> m_animation;
    std::shared_ptr<platform::engine::TweenSequence> m_sequence;
};

}  // namespace PROGRAM
