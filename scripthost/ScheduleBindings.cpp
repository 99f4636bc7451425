// Call bindings of VORODE.Schedule: a delay that interpreted code awaits is the host scheduler's
// awaited delay, whose completion completes the managed awaiter.
#include <utility>

#include "core/dispatch/GameThreadSingleton.h"
#include "core/schedule/Schedule.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/engine/Player.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptException.h"

namespace VORODE {
namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::MethodHandle;
using platform::clr::Value;

MethodHandle CompletedMethod(Domain& r_domain) {
    static const MethodHandle method = r_domain.FindMethod(r_domain.FindType("VORODE.Awaiter"), "Completed", 0);
    return method;
}

// Awaiter.Completed resumes the awaiting routine inline, so it must run on the main thread: the
// scheduler completes there, and any other thread's completion is posted there first.
void CompleteManaged(const ManagedRef& r_awaiter) {
    if (!platform::engine::IsMainThread()) {
        GameThreadSingleton::instance().RunOnMainThread([r_awaiter] { CompleteManaged(r_awaiter); });
        return;
    }
    Domain& domain = IL::ClrController::appDomain();
    auto completed = domain.Invoke(CompletedMethod(domain), Value(r_awaiter), {});
    if (!completed) throw IL::ScriptException(completed.error());
}

void CompleteAfter(float r_delay, ManagedRef r_awaiter) {
    if (!r_awaiter) throw platform::clr::ManagedThrow::NullReference("Schedule.Delay: no awaiter");
    std::shared_ptr<Awaiter> awaiter = Schedule::instance().Delay(r_delay);
    // A delay that is already over (none, or a negative one) completed inside Delay, before a
    // continuation could be stored: complete the managed awaiter now, so an await goes straight on
    // instead of waiting for a completion that has happened.
    if (awaiter->IsCompleted()) {
        CompleteManaged(r_awaiter);
        return;
    }
    awaiter->OnCompleted([managed = std::move(r_awaiter)] { CompleteManaged(managed); });
}

const platform::clr::InternalCallRow g_completeAfter{"VORODE.Schedule::CompleteAfter",
                                                     platform::clr::BindInternalCall<&CompleteAfter>()};

}  // namespace
}  // namespace VORODE
