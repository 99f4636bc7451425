// Call binding of VORODE.MainThreadContext: the main thread's synchronization context posts
// interpreted continuations to the host's main-thread queue, which the next frame drains. Each
// posted call runs contained: what it throws (an async void method's failure, rethrown there by the
// method's builder) is one error line and the drain goes on.
#include <utility>

#include "core/dispatch/GameThreadSingleton.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptFailure.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace VORODE {
namespace {

using platform::clr::ManagedRef;
using platform::clr::Value;

void PostToMainThread(ManagedRef r_callback, ManagedRef r_state) {
    if (!r_callback) return;
    auto callback =
        IL::WrapDelegate<IL::Action<IL::words::Object>>(IL::ClrController::appDomain(), std::move(r_callback));
    GameThreadSingleton::instance().RunOnMainThread(
        [callback = std::move(callback), state = Value(std::move(r_state))] {
            IL::ScriptFailure::Contain([&] { callback(state); });
        });
}

const platform::clr::InternalCallRow g_post{"VORODE.MainThreadContext::PostToMainThread",
                                            platform::clr::BindInternalCall<&PostToMainThread>()};

}  // namespace
}  // namespace VORODE
