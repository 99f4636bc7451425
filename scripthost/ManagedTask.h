#pragma once

#include <exception>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "core/async/Task.h"
#include "core/util/Exception.h"
#include "platform/clr/ManagedRef.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/DelegateShape.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace IL {

// Hands a host task to interpreted code as the managed task of a VORODE.HostTask<T>, whose
// Complete and Fail the binding receives as delegates.
//
// The completer is called where the host task resumes its waiters: on the main thread, inside the
// completing call when that was on the main thread (otherwise the task posts the resumption
// there first). The managed source runs its continuations synchronously, so an interpreted routine
// awaiting the managed task resumes inside that call too, while what the host task carries (an
// HTTP request's record, say) is still alive. A task that can never complete (its producer is
// gone, as with a request still in flight at quit) never completes the managed one either; the
// delegates are released with it.
class ManagedTask {
public:
    ManagedTask() = delete;

    // r_arguments turns the host task's result into the completer's arguments, as a tuple in the
    // order of Shape. A faulted host task calls r_fail (when given) with the failure's message.
    template <class Shape, class T, class Arguments>
    static void Hand(const core::Task<T>& r_task, platform::clr::ManagedRef r_complete,
                     platform::clr::ManagedRef r_fail, Arguments r_arguments) {
        platform::clr::Domain& domain = ClrController::appDomain();
        auto complete = WrapDelegate<Shape>(domain, std::move(r_complete));
        typename Action<words::Text>::Callable fail;
        if (r_fail) fail = WrapDelegate<Action<words::Text>>(domain, std::move(r_fail));
        r_task.ContinueWith([complete = std::move(complete), fail = std::move(fail),
                             arguments = std::move(r_arguments)](const core::Task<T>& r_done) {
            std::optional<decltype(arguments(r_done.Result()))> values;
            std::string failure;
            try {
                values.emplace(arguments(r_done.Result()));
            } catch (...) {
                failure = core::ExceptionMessage(std::current_exception());
            }
            if (values) {
                ScriptCallback::Run([&] { std::apply(complete, std::move(*values)); });
            } else if (fail) {
                ScriptCallback::Run([&] { fail(failure); });
            }
        });
    }
};

}  // namespace IL
