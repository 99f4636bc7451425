#include "scripthost/SurfaceCallbacks.h"

#include <utility>

#include "scripthost/ClrController.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"

namespace IL {

std::function<void()> SurfaceCallbacks::ActionOf(platform::clr::ManagedRef r_action) {
    if (!r_action) return {};
    return [action = WrapDelegate<Action<>>(ClrController::appDomain(), std::move(r_action))] {
        ScriptCallback::Run(action);
    };
}

}  // namespace IL
