// Call bindings of GAME.TAR: the host's stepwise extraction, with the interpreted callbacks run
// on the main thread when it ends.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/archive/TAR.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;

std::function<void()> CallbackOf(ManagedRef r_action) {
    if (!r_action) return {};
    return [action = IL::WrapDelegate<IL::Action<>>(IL::ClrController::appDomain(), std::move(r_action))] {
        IL::ScriptCallback::Run(action);
    };
}

void Extract(ManagedRef r_bytes, std::string r_pathDir, ManagedRef r_onSuccessCallback, ManagedRef r_onErrorCallback) {
    std::vector<std::uint8_t> bytes;
    if (r_bytes) bytes = IL::ClrController::appDomain().ReadBytes(r_bytes).value_or(std::vector<std::uint8_t>{});
    TAR::Untar(std::move(bytes), std::move(r_pathDir), CallbackOf(std::move(r_onSuccessCallback)),
               CallbackOf(std::move(r_onErrorCallback)));
}

const platform::clr::InternalCallRow g_extract{"GAME.TAR::Extract", platform::clr::BindInternalCall<&Extract>()};

}  // namespace
}  // namespace GAME
