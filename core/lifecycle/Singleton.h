#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

#include "core/lifecycle/SingletonBase.h"
#include "core/lifecycle/SingletonManager.h"

namespace RURIZODEVU {

// One lazily created instance per type T (T derives Singleton<T>, has a public parameterless
// constructor and a static `kFullTypeName`). Creation runs under the type's re-entrant lock: the
// new object's OnInit runs, then it registers with SingletonManager, and only then is it published
// to other threads. An OnInit that reads its own `instance` on the same thread gets the object
// being initialised. When OnInit or the registration throws, the object is forgotten and the
// exception reaches the caller; the next read tries again.
//
// Creation registers with SingletonManager, a scene object, so the first read must happen on the
// main thread; afterwards any thread may read `instance`.
template <class T>
class Singleton : public SingletonBase {
public:
    static T& instance() {
        if (T* live = m_instance.load(std::memory_order_acquire)) return *live;
        return Create();
    }

    // The live instance or nullptr; never creates one.
    static T* TryInstance() { return m_instance.load(std::memory_order_acquire); }

    // Releases the live instance (its OnRelease); nothing when there is none. Main thread.
    static void DestroySelf() {
        if (T* live = m_instance.load(std::memory_order_acquire)) static_cast<Singleton<T>*>(live)->OnRelease();
    }

    std::string_view fullTypeName() const override { return T::kFullTypeName; }

protected:
    // Unregisters this instance from the manager and forgets it, so the next read of `instance`
    // makes a fresh object.
    void OnRelease() override {
        std::shared_ptr<T> released;
        {
            std::scoped_lock lock(m_lock);
            SingletonManager::UnRegisterFromLive(this);
            if (m_instance.load(std::memory_order_relaxed) == this) {
                m_instance.store(nullptr, std::memory_order_release);
                released = std::move(m_owner);
            }
        }
        if (released) SingletonRetirement::Retire(std::move(released));
    }

private:
    static T& Create() {
        std::scoped_lock lock(m_lock);
        if (T* live = m_instance.load(std::memory_order_relaxed)) return *live;
        if (m_initializing != nullptr) return *m_initializing;  // re-entrant read from OnInit
        auto created = std::make_shared<T>();
        m_initializing = created.get();
        try {
            static_cast<Singleton<T>*>(created.get())->OnInit();
            SingletonManager::instance().RegisterSingleton(created);
        } catch (...) {
            m_initializing = nullptr;
            throw;
        }
        m_initializing = nullptr;
        m_owner = created;
        m_instance.store(created.get(), std::memory_order_release);
        return *created;
    }

    static inline std::atomic<T*> m_instance{nullptr};
    static inline std::recursive_mutex m_lock;
    static inline T* m_initializing = nullptr;  // guarded by m_lock
    static inline std::shared_ptr<T> m_owner;   // guarded by m_lock
};

}  // namespace RURIZODEVU
