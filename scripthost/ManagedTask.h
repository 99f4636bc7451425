#pragma once

#include <exception>
#include <tuple>
#include <utility>

#include "core/async/Task.h"
#include "platform/clr/ManagedRef.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/DelegateShape.h"
#include "scripthost/delegates/ManagedDelegates.h"

namespace IL {

// Hands a host task to interpreted code as the managed task of a VORODE.HostTask<T>, whose
// Complete the binding receives as a delegate.
//
// The completer is called where the host task resumes its waiters: on the main thread, inside the
// completing call when that was on the main thread (otherwise the task posts the resumption
// there first). The managed source runs its continuations synchronously, so an interpreted routine
// awaiting the managed task resumes inside that call too, while what the host task carries (an
// HTTP request's record, say) is still alive. A task that can never complete (its producer is
// gone, as with a request still in flight at quit) never completes the managed one either; the
// delegate is released with it.
//
// The host tasks handed over this way complete with a result, never with a failure (their
// failures are results); should one fault, its failure is left unobserved, so the host's task
// logs it when it goes, and the managed task stays pending.
class ManagedTask {
public:
    ManagedTask() = delete;

    // r_arguments turns the host task's result into the completer's arguments, as a tuple in the
    // order of Shape.
    template <class Shape, class T, class Arguments>
    static void Hand(const core::Task<T>& r_task, platform::clr::ManagedRef r_complete, Arguments r_arguments) {
        auto complete = WrapDelegate<Shape>(ClrController::appDomain(), std::move(r_complete));
        r_task.ContinueWith(
            [complete = std::move(complete), arguments = std::move(r_arguments)](const core::Task<T>& r_done) {
                if (r_done.IsFaulted()) return;
                auto values = arguments(r_done.Result());
                ScriptCallback::Run([&] { std::apply(complete, std::move(values)); });
            });
    }
};

}  // namespace IL
