#pragma once

#include "platform/clr/ManagedRef.h"
#include "platform/engine/Component.h"

namespace IL {

// Frame routines of interpreted code: the engine steps an enumerator once per frame on a host
// component (ScriptBehaviour.StartCoroutine). An iterator of the game's code is held and stepped
// through its routine adaptor's instance object (RoutineAdapter::Adaptor): its step goes the
// guarded way, so a step that throws is one error line and ends the routine. An enumerator of the
// class library (a list's, a query's) needs no adaptor: its interface members are called through
// the runtime, which dispatches them itself.
//
// What a step yields decides when the next one runs: none (or anything else) the next frame;
// another enumerator runs inside this routine, at once and to its end, before this one goes on;
// an Engine.Coroutine waits until that routine has ended (or its component is gone). A routine
// stopped before its end disposes the game's iterators it is inside (their finally blocks run).
// Main thread.
class ScriptRoutine {
public:
    ScriptRoutine() = delete;

    // Starts r_enumerator on r_host: its first step at once. The routine's number on r_host, 0
    // when it ended in that first step.
    static platform::engine::Component::RoutineId Start(platform::engine::Component& r_host,
                                                        const platform::clr::ManagedRef& r_enumerator);
};

}  // namespace IL
