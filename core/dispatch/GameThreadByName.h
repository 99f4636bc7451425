#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/calltable/ClassRegistry.h"
#include "core/calltable/HostClass.h"
#include "core/calltable/Value.h"
#include "core/dispatch/GameThreadArgs.h"

namespace VORODE {

class GameThreadMethodArgs;

// The by-name forms of GameThreadSingleton::RunOnMainThread offered to interpreted code. The forms
// given a type queue one of the class's static operations; the form given an object queues one of
// that object's instance operations (declared by its class or inherited from a registered base)
// on that very object. Only public operations are found. Each answers the queued call's handle,
// or none when the class or object is none, is not a registered class, or has no such operation.
//
// Any thread, once GameThreadSingleton exists (the boot makes it on the main thread).
class GameThreadByName {
public:
    using Handle = std::shared_ptr<GameThreadMainThreadArgs>;

    GameThreadByName() = delete;

    static Handle RunOnMainThread(const core::HostClass* r_type, std::string_view r_method,
                                  std::vector<core::Value> r_args);
    static Handle RunOnMainThread(const core::Value& r_class, std::string_view r_method,
                                  std::vector<core::Value> r_args);
    template <class T>
    static Handle RunOnMainThread(std::string_view r_method, std::vector<core::Value> r_args) {
        return RunOnMainThread(core::ClassRegistry::Global().FindClass<T>(), r_method, std::move(r_args));
    }

private:
    static Handle Queue(std::shared_ptr<GameThreadMethodArgs> r_call);
};

}  // namespace VORODE
