#pragma once

namespace platform::engine {
class SceneObject;
}

namespace GAME {

// What a listener component forwards to its twin: the component's five life-cycle messages, each
// with the component's scene object. Main thread only.
class IScriptBehaviourListener {
public:
    virtual ~IScriptBehaviourListener() = default;

    virtual void OnAwake(platform::engine::SceneObject& r_gameObject) = 0;
    virtual void OnStart(platform::engine::SceneObject& r_gameObject) = 0;
    virtual void OnEnable(platform::engine::SceneObject& r_gameObject) = 0;
    virtual void OnDisable(platform::engine::SceneObject& r_gameObject) = 0;
    virtual void OnDestroy(platform::engine::SceneObject& r_gameObject) = 0;
};

}  // namespace GAME
