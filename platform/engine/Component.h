#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"

namespace platform::engine {

class Player;
class SceneObject;

// A behaviour attached to a scene object. The player calls the hooks in this order:
//   Awake, then OnEnable (when the object is active), both inside AddComponent;
//   Start, once, at the beginning of the first frame after the component was added, before that
//   frame's fixed steps;
//   FixedUpdate for every fixed step and Update once per frame, while the component is live,
//   enabled and its object active in the hierarchy;
//   OnDisable (when it was enabled and active) and then OnDestroy when its destruction is
//   carried out. While OnDestroy runs the component still reads as alive.
// All hooks run on the main thread.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& sceneObject() const { return *m_sceneObject; }
    // False for a component that was made on its own and never added to a scene object; such a
    // component gets no messages and no frames.
    bool onSceneObject() const { return m_sceneObject != nullptr; }
    // False once the player has carried out this component's destruction.
    bool alive() const { return !m_destroyed; }
    // True from Destroy() on, before it is carried out.
    bool destroyRequested() const { return m_destroyRequested; }
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool r_enabled);
    bool isActiveAndEnabled() const;

    // A running routine's number on its component; 0 is none.
    using RoutineId = std::uint64_t;

    // Runs r_step at once and then once per frame, after this component's Update, until it
    // returns true, it is stopped or the component is destroyed. The number stays 0 when nothing
    // was kept (a finished first step, a destroyed component).
    RoutineId StartRoutine(std::function<bool()> r_step);
    // Ends a routine before its next step (also from inside a step, its own included); a finished
    // or unknown number does nothing. The step object goes at once, unless it is the one running.
    void StopRoutine(RoutineId r_routine);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId r_routine) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    // Each frame after every component's Update (creation order again).
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application is quitting; sent once to every live component that woke, before objects go.
    virtual void OnApplicationQuit() {}

private:
    friend class Player;
    friend class SceneObject;
    friend struct PlayerAccess;
    void RunRoutines();

    SceneObject* m_sceneObject = nullptr;
    bool m_enabled = true;
    bool m_awakeSent = false;  // Awake runs when the object is first active in the hierarchy
    bool m_started = false;
    bool m_enableSent = false;
    bool m_destroyRequested = false;
    bool m_destroyed = false;
    struct Routine {
        RoutineId id = 0;
        std::function<bool()> step;  // empty while running, and once stopped
        bool stopped = false;
    };
    std::vector<Routine> m_routines;
    RoutineId m_lastRoutine = 0;
    RoutineId m_runningRoutine = 0;  // the routine whose step runs now
    bool m_runningStopped = false;   // it was stopped during that step
};

}  // namespace platform::engine
