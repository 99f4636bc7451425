// Call bindings of VORODE.GameThreadSingleton: interpreted code posts work to the main thread and
// asks for delayed calls. The managed delegates are held through their GC handles by the queued
// call or the delayed entry, and run through the delegate invoker, which attaches the checker
// thread (or any other) on its first call.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/dispatch/GameThreadSingleton.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/ScriptException.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace VORODE {
namespace {

using platform::clr::ManagedRef;
using platform::clr::Value;

// A managed owner crosses as the id the host surface gave it (0 for none); the host only compares
// owners, so the id stands in for the object as the delayed-call key.
const void* OwnerOf(std::int64_t r_owner) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(r_owner));
}

// No delegate gives no action: the request is kept and counted down, and nothing runs.
std::function<void()> ActionOf(ManagedRef r_action) {
    if (!r_action) return {};
    return [action = IL::WrapDelegate<IL::Action<>>(IL::ClrController::appDomain(), std::move(r_action))] {
        IL::ScriptCallback::Run(action);
    };
}

void PostToMainThread(ManagedRef r_action, ManagedRef r_arg) {
    std::function<void()> call;
    if (r_action) {
        call = [action = IL::WrapDelegate<IL::Action<IL::words::Object>>(IL::ClrController::appDomain(),
                                                                         std::move(r_action)),
                arg = Value(std::move(r_arg))] {
            // Not guarded: a failure ends this frame's drain, as any queued call's does. It leaves
            // with the interpreted exception's type and stack in its text, which the engine's
            // report of the tick prints.
            try {
                IL::ScriptCallback::Run([&] { action(arg); });
            } catch (const IL::ScriptException& failure) {
                throw std::runtime_error(failure.error().Text());
            }
        };
    }
    GameThreadSingleton::instance().RunOnMainThread(std::move(call));
}

void DelaySeconds(std::int64_t r_owner, float r_delayTime, ManagedRef r_action, std::string r_tag) {
    GameThreadSingleton::instance().DelayToDo(OwnerOf(r_owner), r_delayTime, ActionOf(std::move(r_action)), r_tag);
}

void DelayMilliseconds(std::int64_t r_owner, std::int32_t r_miniSecond, ManagedRef r_action, std::string r_tag) {
    GameThreadSingleton::instance().DelayToDo(OwnerOf(r_owner), static_cast<int>(r_miniSecond),
                                              ActionOf(std::move(r_action)), r_tag);
}

void Cancel(std::int64_t r_owner, std::string r_tag) {
    GameThreadSingleton::instance().CancelDelayToDo(OwnerOf(r_owner), r_tag);
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_post{"VORODE.GameThreadSingleton::PostToMainThread", BindInternalCall<&PostToMainThread>()};
const InternalCallRow g_seconds{"VORODE.GameThreadSingleton::DelaySeconds", BindInternalCall<&DelaySeconds>()};
const InternalCallRow g_milliseconds{"VORODE.GameThreadSingleton::DelayMilliseconds",
                                     BindInternalCall<&DelayMilliseconds>()};
const InternalCallRow g_cancel{"VORODE.GameThreadSingleton::Cancel", BindInternalCall<&Cancel>()};

}  // namespace
}  // namespace VORODE
