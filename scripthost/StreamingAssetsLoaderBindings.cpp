// Call bindings of GAME.StreamingAssetsLoader: the host's reader answers with a task that is
// already complete, so the managed task completes before Load returns.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "content/streaming/StreamingAssetsLoader.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/delegates/DelegateShape.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;
using Complete = IL::Action<IL::words::ByteArray, IL::words::Text, IL::words::Int>;

void Read(std::string r_fileFullName, bool r_isByte, ManagedRef r_complete) {
    // The host's loader keeps nothing between loads but its disposed flag, so each managed load
    // has one of its own.
    StreamingAssetsLoader loader;
    IL::ManagedTask::Hand<Complete>(
        loader.Load(r_fileFullName, r_isByte), std::move(r_complete),
        [r_isByte](const std::shared_ptr<StreamingAssetsLoader::Info>& r_info) {
            platform::clr::Value bytes;
            if (r_isByte) bytes = platform::clr::Value(IL::ClrController::appDomain().NewBytes(r_info->bytes));
            return std::make_tuple(std::move(bytes), r_info->text, static_cast<std::int32_t>(r_info->resultType));
        });
    loader.Dispose();
}

const platform::clr::InternalCallRow g_read{"GAME.StreamingAssetsLoader::Read",
                                            platform::clr::BindInternalCall<&Read>()};

}  // namespace
}  // namespace GAME
