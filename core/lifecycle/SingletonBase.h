#pragma once

#include <memory>
#include <string_view>

namespace RURIZODEVU {

class SingletonManager;
class SingletonRetirement;

// What SingletonManager knows of a plain singleton: its full type name and its hooks. The hooks
// are declared in this slot order: OnInit, OnRelease, OnUpdate, OnFixedUpdate.
class SingletonBase {
public:
    virtual ~SingletonBase() = default;
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;

    virtual std::string_view fullTypeName() const = 0;

protected:
    SingletonBase() = default;
    virtual void OnInit() {}
    virtual void OnRelease() = 0;
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    // Runs once when a released instance is finally let go (at shutdown): stop its threads here.
    virtual void OnRetire() {}

private:
    friend class SingletonManager;
    friend class SingletonRetirement;
};

// Released singletons may still be referenced by threads that read `instance` before the release
// (a socket thread posting to the main thread during a restart). They are kept here, not freed,
// until the process (or a test) retires them all at a point where no such thread runs.
class SingletonRetirement {
public:
    static void Retire(std::shared_ptr<SingletonBase> r_released);
    // Runs OnRetire of every retired singleton, then lets them go. Returns how many.
    static int RetireAll();
};

}  // namespace RURIZODEVU
