#pragma once

#include <memory>

namespace platform::engine {

// A reference to an engine object that knows when the object is gone. Like the engine's own
// object references, it does not keep the object in the scene: once the player has carried out
// the object's destruction, the reference reads as null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& r_object) : m_object(r_object) {}
    template <class U>
    Ref(const Ref<U>& r_other) : m_object(r_other.Weak()) {}

    // The object while it is alive, else nullptr. Main thread only.
    T* Get() const {
        T* object = m_object.lock().get();
        return (object != nullptr && object->alive()) ? object : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Is(const T* r_object) const { return r_object != nullptr && m_object.lock().get() == r_object; }
    void Reset() { m_object.reset(); }
    const std::weak_ptr<T>& Weak() const { return m_object; }

private:
    std::weak_ptr<T> m_object;
};

}  // namespace platform::engine
