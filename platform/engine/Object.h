#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/EngineType.h"

namespace platform::engine {

// An engine asset (text, manifest, ...) taken from a bundle or the built-in resources. Unloading
// destroys it: references stay valid C++ objects, but the engine's null test (Alive) reads them
// as gone. Main thread only.
class Object {
public:
    explicit Object(std::string r_name) : m_name(std::move(r_name)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const EngineType& StaticType();
    virtual const EngineType& type() const { return StaticType(); }

    const std::string& name() const { return m_name; }
    bool alive() const { return !m_destroyed; }
    void MarkDestroyed() { m_destroyed = true; }

private:
    std::string m_name;
    bool m_destroyed = false;
};

// The engine's null test: false for none and for a destroyed object.
inline bool Alive(const Object* r_object) { return r_object != nullptr && r_object->alive(); }
template <class T>
bool Alive(const std::shared_ptr<T>& r_object) {
    return Alive(static_cast<const Object*>(r_object.get()));
}

// The object as a T when it is one (by its engine type), else nullptr.
template <class T>
std::shared_ptr<T> As(const std::shared_ptr<Object>& r_object) {
    if (!r_object || !r_object->type().Is(T::StaticType())) return nullptr;
    return std::static_pointer_cast<T>(r_object);
}

}  // namespace platform::engine
