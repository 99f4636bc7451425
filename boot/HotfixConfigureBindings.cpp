// Call bindings of GAME.HotfixConfigure: the fetch's outcome reaches managed code as its error
// text (empty for success), completed where the host's task completes (main thread).
#include <string>
#include <tuple>
#include <utility>

#include "boot/HotfixConfigure.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ExceptionText.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

std::string GetUrl() { return HotfixConfigure::url_download(); }
void SetUrl(std::string r_url) { HotfixConfigure::SetUrlDownload(std::move(r_url)); }
std::string GetConfig(std::string r_file_name) { return HotfixConfigure::Get(r_file_name); }

void Fetch(platform::clr::ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<IL::words::Text>>(
        HotfixConfigure::Reload(), std::move(r_done),
        [](const std::exception_ptr& r_error) { return std::make_tuple(IL::ExceptionText::Of(r_error)); });
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.HotfixConfigure::GetUrl", BindInternalCall<&GetUrl>()},
    {"GAME.HotfixConfigure::SetUrl", BindInternalCall<&SetUrl>()},
    {"GAME.HotfixConfigure::Fetch", BindInternalCall<&Fetch>()},
    {"GAME.HotfixConfigure::GetConfig", BindInternalCall<&GetConfig>()},
};

}  // namespace
}  // namespace GAME
