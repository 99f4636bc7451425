#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/lifecycle/PersistentObjectManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"

namespace RURIZODEVU {

// A service that lives as the component of a persistent scene object of its own, named after T's
// full type name (T::kFullTypeName, e.g. "VORODE.GameFrameEvent"). Made on the first read of
// `instance`, kept across scene loads, registered with PersistentObjectManager, and ticked by the
// engine: the per-frame tick runs OnUpdate, the fixed step OnFixedUpdate, and the destruction of the
// component OnRelease, after which the stored instance is forgotten (only when it is this one).
//
// Main thread only: reading `instance` on another thread is refused with std::logic_error rather
// than touching the scene from there. A failed creation (OnInit throws) destroys the scene object
// it made; that component's OnRelease does not run, since it never finished initialising.
template <class T>
class PersistentObject : public platform::engine::Component {
public:
    static T& instance() {
        if (m_instance != nullptr && m_instance->alive()) return *m_instance;
        m_instance = nullptr;
        T* created = Create();
        m_instance = created;
        return *created;
    }

    // The live instance or nullptr; never creates one.
    static T* TryInstance() { return (m_instance != nullptr && m_instance->alive()) ? m_instance : nullptr; }

    // Asks the engine to destroy the live instance's scene object; nothing when there is none.
    static void DestroySelf() {
        if (T* live = TryInstance()) live->sceneObject().player().Destroy(live->sceneObject());
    }

protected:
    virtual void OnInit() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnRelease() {}

private:
    void Update() final { OnUpdate(); }
    void FixedUpdate() final { OnFixedUpdate(); }
    void OnDestroy() final {
        struct Forget {
            PersistentObject* self;
            ~Forget() {
                if (static_cast<PersistentObject*>(m_instance) == self) m_instance = nullptr;
            }
        } forget{this};
        if (m_initialised) OnRelease();
    }

    static T* Create() {
        platform::engine::Player* player = platform::engine::Player::Current();
        if (player == nullptr || !player->IsMainThread())
            throw std::logic_error(std::string(T::kFullTypeName) +
                                   ": a persistent object can only be made on the main thread of a running player");
        platform::engine::SceneObject& object = player->CreateObject(std::string(T::kFullTypeName));
        player->DontDestroyOnLoad(object);
        try {
            T& component = object.AddComponent<T>();
            static_cast<PersistentObject<T>&>(component).OnInit();
            static_cast<PersistentObject<T>&>(component).m_initialised = true;
            PersistentObjectManager::Register(object);
            return &component;
        } catch (...) {
            player->Destroy(object);
            throw;
        }
    }

    bool m_initialised = false;
    static inline T* m_instance = nullptr;
};

}  // namespace RURIZODEVU
