// Call bindings of GAME.UINativeTips: the confirm action (and, for the awaitable forms, the
// managed task's completer) run on the main thread inside the button's click.
#include <functional>
#include <string>

#include "bridges/UINativeTipsInter.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;

void ShowAction(std::string r_caption, std::string r_button_caption, ManagedRef r_confirm) {
    std::function<void()> confirm;
    if (r_confirm)
        confirm = [action = IL::WrapDelegate<IL::Action<>>(IL::ClrController::appDomain(), std::move(r_confirm))] {
            IL::ScriptCallback::Run([&] { action(); });
        };
    UINativeTipsInter::Show(r_caption, r_button_caption, std::move(confirm));
}

void ShowTask(std::string r_caption, std::string r_button_caption, ManagedRef r_done) {
    auto done = IL::WrapDelegate<IL::Action<IL::words::Bool>>(IL::ClrController::appDomain(), std::move(r_done));
    UINativeTipsInter::Show(
        r_caption, r_button_caption, [done] { IL::ScriptCallback::Run([&] { done(true); }); },
        [done] { IL::ScriptCallback::Run([&] { done(false); }); });
}

void Hide() { UINativeTipsInter::Hide(); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.UINativeTips::ShowAction", BindInternalCall<&ShowAction>()},
    {"GAME.UINativeTips::ShowTask", BindInternalCall<&ShowTask>()},
    {"GAME.UINativeTips::Hide", BindInternalCall<&Hide>()},
};

}  // namespace
}  // namespace GAME
