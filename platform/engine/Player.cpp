/*
 * Drives scene objects and components through their lives, one RunFrame call at a time. A frame
 * advances the clocks, carries out waiting destructions, runs jobs, sends Start, then fixed steps,
 * Update with routines, and LateUpdate. Destroy only marks and queues; FlushDestroys later runs
 * the hooks, and Compact then drops the dead from the lists. The flushes in a frame sit between
 * the passes, because the passes walk by index lists that Compact shrinks. Exceptions from hooks
 * and jobs are logged and the loop goes on.
 */
#include "platform/engine/Player.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/log/Log.h"

namespace platform::engine {
namespace {

Player* g_current = nullptr;

// The engine reports an exception that escapes a hook and goes on with the next one.
void Report(const char* r_hook) {
    // Rethrows the exception being handled to learn its type, so this may only be called from
    // inside a catch block.
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error(std::string(r_hook) + " threw: " + e.what());
    } catch (...) {
        log::Error(std::string(r_hook) + " threw an unknown exception");
    }
}

// Live, enabled, and on an object that is active and not about to be destroyed, up to the root.
bool Tickable(const Component& r_component) {
    if (!r_component.alive() || r_component.destroyRequested() || !r_component.enabled()) return false;
    for (const SceneObject* object = &r_component.sceneObject(); object != nullptr; object = object->parent())
        if (!object->activeSelf() || object->destroyRequested()) return false;
    return true;
}

}  // namespace

// Component names this struct as a friend, which lets it call the protected hooks; the calls still
// dispatch to the overrides.
struct PlayerAccess {
    static void Start(Component& r_c) { r_c.Start(); }
    static void Update(Component& r_c) { r_c.Update(); }
    static void LateUpdate(Component& r_c) { r_c.LateUpdate(); }
    static void FixedUpdate(Component& r_c) { r_c.FixedUpdate(); }
    static void OnDisable(Component& r_c) { r_c.OnDisable(); }
    static void OnDestroy(Component& r_c) { r_c.OnDestroy(); }
    static void OnApplicationQuit(Component& r_c) { r_c.OnApplicationQuit(); }
};

// False on every thread while no player exists.
bool IsMainThread() {
    Player* player = g_current;
    return player != nullptr && player->IsMainThread();
}

// The thread that constructs the player becomes the main thread for its whole life.
Player::Player() : m_mainThread(std::this_thread::get_id()) {
    if (g_current != nullptr) throw std::logic_error("only one engine player may exist at a time");
    g_current = this;
}

Player::~Player() {
    // Destroying an object can make new ones (a release hook that touches a service recreates
    // it); a bounded number of rounds keeps a misbehaving hook from holding the exit forever.
    for (int round = 0; round < 16 && !m_objects.empty(); ++round) {
        // Only roots are requested, since destroying an object takes its children along.
        for (const auto& object : m_objects)
            if (object->parent() == nullptr) Destroy(*object);
        FlushDestroys();
    }
    if (!m_objects.empty()) log::Error("engine player: objects were still being created at shutdown");
    // Cleared last, so that hooks run by the rounds above still find the current player.
    g_current = nullptr;
}

Player* Player::Current() { return g_current; }

SceneObject& Player::CreateObject(std::string r_name) {
    if (!IsMainThread()) throw std::logic_error("scene objects can only be made on the main thread");
    // Each object has its own allocation, so the returned reference survives growth of the list
    // and holds until the object is destroyed and compacted away.
    m_objects.push_back(std::make_shared<SceneObject>(*this, std::move(r_name)));
    return *m_objects.back();
}

void Player::DontDestroyOnLoad(SceneObject& r_object) {
    // The whole tree is marked from its root, whichever member was passed, because LoadScene looks
    // at the flag on roots only.
    SceneObject* root = &r_object;
    while (root->m_parent) root = root->m_parent;
    struct Mark {
        static void Visit(SceneObject& r_o) {
            r_o.m_persistent = true;
            for (SceneObject* child : r_o.m_children) Visit(*child);
        }
    };
    Mark::Visit(*root);
}

void Player::Destroy(SceneObject& r_object) {
    if (r_object.m_destroyRequested || r_object.m_destroyed) return;
    r_object.m_destroyRequested = true;
    // The queue holds a weak pointer, so an object already freed when the flush comes is skipped.
    m_pendingObjects.push_back(r_object.weak_from_this());
}

void Player::Destroy(Component& r_component) {
    if (r_component.m_destroyRequested || r_component.m_destroyed) return;
    r_component.m_destroyRequested = true;
    m_pendingComponents.push_back(r_component.weak_from_this());
}

// Both lists hold raw pointers in the order of registration, which is also the order of the hooks
// in each pass.
void Player::Register(Component& r_component) {
    m_components.push_back(&r_component);
    m_unstarted.push_back(&r_component);
}

void Player::CarryOutDestroy(Component& r_component) {
    if (r_component.m_destroyed) return;
    r_component.m_destroyRequested = true;
    if (r_component.m_enableSent) {
        // Cleared before the hook, so that a SetEnabled(false) inside OnDisable does not send it a
        // second time.
        r_component.m_enableSent = false;
        try {
            PlayerAccess::OnDisable(r_component);
        } catch (...) {
            Report("OnDisable");
        }
    }
    // A component that never woke (its object was never active) gets no OnDestroy either.
    if (r_component.m_awakeSent) {
        try {
            PlayerAccess::OnDestroy(r_component);
        } catch (...) {
            Report("OnDestroy");
        }
    }
    r_component.m_destroyed = true;
    r_component.m_routines.clear();
    m_needsCompact = true;
}

void Player::CarryOutDestroy(SceneObject& r_object) {
    if (r_object.m_destroyed) return;
    r_object.m_destroyRequested = true;
    // Index walk: a hook may add components to the object being destroyed.
    for (std::size_t i = 0; i < r_object.m_components.size(); ++i) {
        // The copy keeps the component alive and reachable if a hook makes the list reallocate.
        auto keep = r_object.m_components[i];
        CarryOutDestroy(*keep);
    }
    // Ends because each child removes itself from this list in the parent step of its own call.
    while (!r_object.m_children.empty()) {
        SceneObject* child = r_object.m_children.back();
        CarryOutDestroy(*child);
    }
    if (r_object.m_parent) {
        auto& siblings = r_object.m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &r_object), siblings.end());
        r_object.m_parent = nullptr;
    }
    r_object.m_destroyed = true;
    m_needsCompact = true;
}

void Player::FlushDestroys() {
    // Repeats until both queues are empty, since OnDisable and OnDestroy may request further
    // destructions. The swap sends those requests to the pending lists while the flush lists are
    // being walked.
    while (!m_pendingObjects.empty() || !m_pendingComponents.empty()) {
        m_flushObjects.swap(m_pendingObjects);
        m_flushComponents.swap(m_pendingComponents);
        for (auto& weak : m_flushComponents)
            if (auto component = weak.lock()) CarryOutDestroy(*component);
        for (auto& weak : m_flushObjects)
            if (auto object = weak.lock()) CarryOutDestroy(*object);
        m_flushObjects.clear();
        m_flushComponents.clear();
    }
    if (m_needsCompact) Compact();
}

void Player::Compact() {
    m_needsCompact = false;
    auto dead = [](Component* r_c) { return !r_c->alive(); };
    // The raw pointer lists are filtered first: the test reads through each pointer, and erasing
    // from the objects' lists below may free the components.
    m_components.erase(std::remove_if(m_components.begin(), m_components.end(), dead), m_components.end());
    m_unstarted.erase(std::remove_if(m_unstarted.begin(), m_unstarted.end(), dead), m_unstarted.end());
    for (auto& object : m_objects) {
        auto& list = object->m_components;
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r_c) { return !r_c->alive(); }), list.end());
    }
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(), [](const auto& r_o) { return !r_o->alive(); }),
                    m_objects.end());
}

void Player::AddJob(std::function<bool()> r_job) {
    if (r_job) m_jobs.push_back(std::move(r_job));
}

// Gives each job one call per frame and drops it once it returns true. The swap lets a job add
// others safely; those land in m_jobs and first run next frame.
void Player::RunJobs() {
    if (m_jobs.empty()) return;
    m_runningJobs.swap(m_jobs);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_runningJobs.size(); ++i) {
        // Stays true when the job throws, so a failed job is reported once and not retried.
        bool done = true;
        try {
            done = m_runningJobs[i]();
        } catch (...) {
            Report("engine job");
        }
        // Closes the gaps in order: with jobs A, B and C and B finished, C moves to slot 1 and the
        // resize leaves two.
        if (!done) m_runningJobs[kept++] = std::move(m_runningJobs[i]);
    }
    m_runningJobs.resize(kept);
    // Unfinished jobs keep their turn ahead of those added meanwhile.
    for (auto& job : m_jobs) m_runningJobs.push_back(std::move(job));
    m_jobs.clear();
    m_jobs.swap(m_runningJobs);
}

void Player::LoadScene(std::string r_name) {
    // Set before the old objects go, so their OnDestroy hooks already see the new scene's name.
    m_sceneName = std::move(r_name);
    for (const auto& object : m_objects)
        if (object->parent() == nullptr && !object->persistent()) Destroy(*object);
    FlushDestroys();
}

std::vector<SceneObject*> Player::Objects() const {
    std::vector<SceneObject*> objects;
    // Objects whose destruction is requested but not yet carried out are still listed here, unlike
    // in Find and FindWithTag.
    for (const auto& object : m_objects)
        if (object->alive()) objects.push_back(object.get());
    return objects;
}

SceneObject* Player::Find(std::string_view r_name) const {
    // With duplicate names the object created first wins.
    for (const auto& object : m_objects)
        if (object->alive() && !object->destroyRequested() && object->name() == r_name) return object.get();
    return nullptr;
}

SceneObject* Player::FindWithTag(std::string_view r_tag) const {
    for (const auto& object : m_objects)
        if (object->alive() && !object->destroyRequested() && object->tag() == r_tag) return object.get();
    return nullptr;
}

float Player::deltaTime() const { return m_inFixedStep ? m_fixedDelta : m_delta; }

void Player::RunFrame(float r_deltaSeconds) {
    ++m_frameCount;
    m_unscaledDelta = r_deltaSeconds;
    // The cap comes before the scale: a 0.5 s frame with a maximum of 0.1 and a time scale of 2
    // gives 0.2. The unscaled values take the full 0.5.
    m_delta = std::min(r_deltaSeconds, m_maximumDelta) * m_timeScale;
    // The smoothed frame time follows the frame time with a fifth of each change, from the first
    // frame's own value.
    m_smoothDelta = m_frameCount == 1 ? m_delta : m_smoothDelta + (m_delta - m_smoothDelta) * 0.2f;
    m_time += m_delta;
    m_unscaledTime += r_deltaSeconds;

    FlushDestroys();
    // Jobs run ahead of the hooks, so what a job completes is visible to this frame's Start and
    // Update.
    RunJobs();

    // Start runs once per component, before its first tick, once it is enabled on an active
    // object (until then it waits); a Start that adds components starts them in the same pass.
    std::vector<Component*> waiting;
    // The size is read again each round, because a Start that adds components makes this list
    // grow.
    for (std::size_t i = 0; i < m_unstarted.size(); ++i) {
        Component* component = m_unstarted[i];
        if (component->m_started || !component->alive()) continue;
        if (!Tickable(*component)) {
            waiting.push_back(component);
            continue;
        }
        // Set before the call, so a Start that throws is not repeated and the component still gets
        // its ticks.
        component->m_started = true;
        try {
            PlayerAccess::Start(*component);
        } catch (...) {
            Report("Start");
        }
    }
    m_unstarted = std::move(waiting);
    FlushDestroys();

    // The remainder carries over: with a step of 0.02, a delta of 0.05 runs two steps and leaves
    // 0.01 for the next frame.
    m_accumulator += m_delta;
    const double step = m_fixedDelta;
    // The small tolerance keeps rounding error from delaying a step that is due, and a step of
    // zero or less runs none instead of looping forever.
    while (step > 0 && m_accumulator + 1e-9 >= step) {
        m_accumulator -= step;
        m_inFixedStep = true;
        // Components added during the step lie past this count and are left out of it.
        const std::size_t count = m_components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = m_components[i];
            if (!component->m_started || !Tickable(*component)) continue;
            try {
                PlayerAccess::FixedUpdate(*component);
            } catch (...) {
                Report("FixedUpdate");
            }
        }
        m_inFixedStep = false;
        FlushDestroys();
    }

    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_components[i];
        if (!component->m_started || !Tickable(*component)) continue;
        try {
            PlayerAccess::Update(*component);
            // Skipped when Update throws, and a routine's own exception is reported under the name
            // Update too. Routines pause while their component is not tickable.
            if (!component->m_routines.empty()) component->RunRoutines();
        } catch (...) {
            Report("Update");
        }
    }
    // Uses the count taken before Update. Tickable is asked again because an Update may have
    // disabled or destroyed components.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_components[i];
        if (!component->m_started || !Tickable(*component)) continue;
        try {
            PlayerAccess::LateUpdate(*component);
        } catch (...) {
            Report("LateUpdate");
        }
    }
    FlushDestroys();
}

void Player::ApplicationQuit() {
    if (m_quitSent) return;
    // Set first, so a hook that calls ApplicationQuit again returns at once.
    m_quitSent = true;
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = m_components[i];
        // Disabled components and those on inactive objects are told as well, provided they woke.
        if (!component->alive() || !component->m_awakeSent) continue;
        try {
            PlayerAccess::OnApplicationQuit(*component);
        } catch (...) {
            Report("OnApplicationQuit");
        }
    }
}

}  // namespace platform::engine
