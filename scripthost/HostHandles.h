#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace IL {

// Host objects that managed wrappers stand for, by a number the wrapper keeps. Taking and reading
// happen on the main thread; a wrapper's finalizer lets go of its object from the collector's
// thread, so the object is only marked there and is destroyed on the main thread at the next
// Take. The table is never destroyed: finalizers can still run while the process ends.
class HostHandles {
public:
    HostHandles() = delete;

    static std::int64_t Take(std::shared_ptr<void> r_object);
    // None for an unknown or released number.
    static std::shared_ptr<void> Find(std::int64_t r_handle);
    // Any thread.
    static void Release(std::int64_t r_handle);

    template <class T>
    static std::shared_ptr<T> Get(std::int64_t r_handle) {
        return std::static_pointer_cast<T>(Find(r_handle));
    }
    // The same, throwing for an unknown or released number (a managed face used after its host
    // object went cannot happen from well-formed managed code; the throw reaches the caller).
    template <class T>
    static std::shared_ptr<T> Require(std::int64_t r_handle) {
        std::shared_ptr<void> object = Find(r_handle);
        if (!object) ThrowUnknown(r_handle);
        return std::static_pointer_cast<T>(std::move(object));
    }

private:
    [[noreturn]] static void ThrowUnknown(std::int64_t r_handle);
};

}  // namespace IL
