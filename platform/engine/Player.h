#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace platform::engine {

// The headless engine player. One frame of RunFrame(dt) does, in this order:
//   1. carries out destructions asked for since the last frame;
//   2. Start of every component added since the last frame, in creation order;
//   3. the fixed steps owed by the accumulator (dt scaled by timeScale, clamped to
//      maximumDeltaTime), each a FixedUpdate of every live component in creation order,
//      with destructions carried out after each step;
//   4. Update of every live component in creation order, then its routines;
//   5. destructions asked for during the frame.
// Before step 2, the engine's own jobs (the work behind asynchronous operations) are polled.
// Components added during a walk first tick in the next frame; components whose destruction was
// asked for are not ticked again. The thread that makes the player is the main thread.
class Player {
public:
    Player();
    ~Player();  // destroys every object, persistent ones included, running their hooks
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The live player, or nullptr. Main thread only.
    static Player* Current();

    void RunFrame(float r_deltaSeconds);

    // Tells every live component that woke that the application quits (OnApplicationQuit, creation
    // order), once per player; the host calls it when its frame loop ends.
    void ApplicationQuit();

    SceneObject& CreateObject(std::string r_name);
    // Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(SceneObject& r_object);
    // Deferred: the destruction runs after the current callback, before the next frame.
    void Destroy(SceneObject& r_object);
    void Destroy(Component& r_component);
    // Carries out every pending destruction now (the player does it itself at the points above).
    void FlushDestroys();
    // Destroys every object that is not persistent and names the new scene.
    void LoadScene(std::string r_name);
    const std::string& sceneName() const { return m_sceneName; }
    std::vector<SceneObject*> Objects() const;  // live objects, creation order

    // Engine work behind an asynchronous operation: polled once a frame, at the start, until it
    // answers true, so operations complete on the main thread from the frame tick and never inside
    // the call that started them. A job added while jobs run is first polled in the next frame.
    void AddJob(std::function<bool()> r_job);
    std::size_t pendingJobs() const { return m_jobs.size(); }
    SceneObject* Find(std::string_view r_name) const;
    // The first live object (creation order) bearing the tag, else nullptr.
    SceneObject* FindWithTag(std::string_view r_tag) const;

    float deltaTime() const;  // scaled; inside a fixed step it is fixedDeltaTime
    float unscaledDeltaTime() const { return m_unscaledDelta; }
    // The scaled frame time smoothed over the recent frames.
    float smoothDeltaTime() const { return m_smoothDelta; }
    float fixedDeltaTime() const { return m_fixedDelta; }
    void SetFixedDeltaTime(float r_seconds) { m_fixedDelta = r_seconds; }
    float maximumDeltaTime() const { return m_maximumDelta; }
    void SetMaximumDeltaTime(float r_seconds) { m_maximumDelta = r_seconds; }
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float r_scale) { m_timeScale = r_scale; }
    double time() const { return m_time; }  // scaled seconds since the first frame
    double unscaledTime() const { return m_unscaledTime; }
    std::int64_t frameCount() const { return m_frameCount; }
    bool inFixedStep() const { return m_inFixedStep; }

    bool IsMainThread() const { return std::this_thread::get_id() == m_mainThread; }
    std::thread::id mainThread() const { return m_mainThread; }

private:
    friend class SceneObject;
    void Register(Component& r_component);
    void CarryOutDestroy(SceneObject& r_object);
    void CarryOutDestroy(Component& r_component);
    void Compact();
    void RunJobs();

    std::thread::id m_mainThread;
    std::vector<std::shared_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_components;  // tick order = creation order
    std::vector<Component*> m_unstarted;
    std::vector<std::function<bool()>> m_jobs;
    std::vector<std::function<bool()>> m_runningJobs;
    std::vector<std::weak_ptr<SceneObject>> m_pendingObjects;
    std::vector<std::weak_ptr<Component>> m_pendingComponents;
    std::vector<std::weak_ptr<SceneObject>> m_flushObjects;  // reused while flushing
    std::vector<std::weak_ptr<Component>> m_flushComponents;
    bool m_needsCompact = false;
    bool m_inFixedStep = false;
    bool m_quitSent = false;
    std::string m_sceneName = "Start";
    float m_fixedDelta = 0.02f;
    float m_maximumDelta = 1.0f / 3.0f;
    float m_timeScale = 1.0f;
    float m_delta = 0.0f;
    float m_unscaledDelta = 0.0f;
    float m_smoothDelta = 0.0f;
    double m_accumulator = 0.0;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    std::int64_t m_frameCount = 0;
};

// True on the thread of the live player (false when there is none).
bool IsMainThread();

}  // namespace platform::engine
