// Call bindings of GAME.ZIP: the host's extraction runs on a pool worker; its task, completed on
// the main thread, completes the interpreted code's managed task there.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/archive/ZIP.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/delegates/DelegateShape.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;
using Complete = IL::Action<IL::words::Bool>;

auto Verdict() {
    return [](bool r_extracted) { return std::make_tuple(r_extracted); };
}

void UnzipFile(std::string r_sourceFilePath, std::string r_unZipDir, ManagedRef r_complete) {
    IL::ManagedTask::Hand<Complete>(ZIP::Unzip(std::move(r_sourceFilePath), std::move(r_unZipDir)),
                                    std::move(r_complete), Verdict());
}

// Null bytes cross as none, which the extraction refuses like empty data.
void UnzipBytes(ManagedRef r_bytes, std::string r_unZipDir, ManagedRef r_complete) {
    std::vector<std::uint8_t> bytes;
    if (r_bytes) bytes = IL::ClrController::appDomain().ReadBytes(r_bytes).value_or(std::vector<std::uint8_t>{});
    IL::ManagedTask::Hand<Complete>(ZIP::Unzip(std::move(bytes), std::move(r_unZipDir)), std::move(r_complete),
                                    Verdict());
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_unzipFile{"GAME.ZIP::UnzipFile", BindInternalCall<&UnzipFile>()};
const InternalCallRow g_unzipBytes{"GAME.ZIP::UnzipBytes", BindInternalCall<&UnzipBytes>()};

}  // namespace
}  // namespace GAME
