// Call bindings of GAME.HotfixHelper. The content-pack map crosses entry by entry (the managed
// side builds its own map on the main thread, where the record cannot change in between); the
// type object of IsHotfixType reaches the host as its host-side object, as the call table's row
// expects it.
#include <string>
#include <utility>
#include <vector>

#include "boot/HotfixHelper.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/image/Texture.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/HostSideObjects.h"
#include "scripthost/ManagedSceneObject.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;

// These functions pass the calls on: the table below needs the address of a plain function, and
// text arguments arrive as strings owned by the call.
std::int32_t GetLogType() { return HotfixHelper::enableLogType(); }
void SetLogType(std::int32_t r_flags) { HotfixHelper::SetEnableLogType(r_flags); }
void EnableLog(std::int32_t r_flags) { HotfixHelper::EnableHotfixLog(r_flags); }
std::string GetABFolder() { return HotfixHelper::GetABFolder(); }
std::string GetUnZipAssetStreamKey() { return HotfixHelper::GetUnZipAssetStreamKey(); }
std::string GetQPVersionKey() { return HotfixHelper::GetQPVersionKey(); }
std::string GetUrlDownload() { return HotfixHelper::GetUrlDownload(); }
// The string lives until the call returns, long enough for the view that HotfixHelper takes. An
// unknown bundle crosses as an empty text, not as an exception.
std::string AssetBundleVersion(std::string r_fullName) { return HotfixHelper::GetAssetBundleVersion(r_fullName); }
void QuitGame() { HotfixHelper::QuitGame(); }
void DestrotGameStartObject() { HotfixHelper::DestrotGameStartObject(); }
float GetKeyboardHeight() { return HotfixHelper::GetKeyboardHeight(); }
// The icon crosses as its handle and size; the managed side makes the texture face.
void AppIcon(ManagedRef r_done) {
    // Asked of HotfixHelper on each call; nothing is kept here between calls.
    std::shared_ptr<platform::image::Texture> icon = HotfixHelper::GetAppIcon();
    auto done = IL::WrapDelegate<IL::Action<IL::words::Long, IL::words::Int, IL::words::Int>>(
        IL::ClrController::appDomain(), std::move(r_done));
    // The callback runs without an icon too, with 0, 0, 0, so the managed side gets an answer
    // either way. A handle is taken only when there is an icon; one of 128 by 64 pixels crosses as
    // its handle, 128 and 64.
    done(icon ? IL::HostHandles::Take(icon) : 0, icon ? icon->width() : 0, icon ? icon->height() : 0);
}
void DeleteAllAssetsRecords() { HotfixHelper::DeleteAllAssetsRecords(); }
// Returns while the restart is still running. A failure goes to the error log and does not come
// back to the managed caller as an exception.
void Restart(std::string r_path, std::string r_name) {
    HotfixHelper::RestartMainScene(std::move(r_path), std::move(r_name));
}
void Register(std::int64_t r_handle) {
    // Registering takes a reference, so the handle has to be resolved to a scene object before the
    // call.
    HotfixHelper::RegisterPersistentObject(IL::ManagedSceneObject::Require(r_handle));
}

// Copies the map into a list in ForEach order and picks one entry. A name and a value belong
// together only when both are read with the same index while the record is unchanged. Each call
// copies the whole map again, so reading the names and values of three packs makes six copies,
// besides the one for the count.
std::pair<std::string, std::string> QPVersionAt(std::int32_t r_index) {
    std::vector<std::pair<std::string, std::string>> entries;
    HotfixHelper::GetQPVersions().ForEach(
        [&](const std::string& r_name, const std::string& r_md5) { entries.emplace_back(r_name, r_md5); });
    // Valid indexes run from 0 to the count minus 1: with two packs, -1 and 2 both throw, and with
    // an empty map every index does. The sign is tested before the cast to an unsigned type.
    if (r_index < 0 || static_cast<std::size_t>(r_index) >= entries.size())
        throw platform::clr::ManagedThrow::Argument("GAME.HotfixHelper: no content pack " + std::to_string(r_index));
    return entries[static_cast<std::size_t>(r_index)];
}
// Narrowed to 32 bits because the index that goes with it is an int32.
std::int32_t QPVersionCount() { return static_cast<std::int32_t>(HotfixHelper::GetQPVersions().size()); }
std::string QPVersionName(std::int32_t r_index) { return QPVersionAt(r_index).first; }
std::string QPVersionValue(std::int32_t r_index) { return QPVersionAt(r_index).second; }

bool IsHotfix(platform::clr::ManagedRef r_type) {
    // The type is turned into its host-side object within the current domain first; IsHotfixType
    // then asks the call table and, on a miss, the loaded assembly.
    return HotfixHelper::IsHotfixType(IL::HostSideObjects::Of(IL::ClrController::appDomain(), r_type));
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

// Each name joins the managed type and method with "::" and has to match the managed declaration
// exactly. It need not equal the HotfixHelper name: EnableLog leads to EnableHotfixLog, for
// example. A change to a function's parameters or result needs the same change in the managed
// declaration.
const InternalCallRow g_rows[] = {
    {"GAME.HotfixHelper::GetLogType", BindInternalCall<&GetLogType>()},
    {"GAME.HotfixHelper::SetLogType", BindInternalCall<&SetLogType>()},
    {"GAME.HotfixHelper::EnableLog", BindInternalCall<&EnableLog>()},
    {"GAME.HotfixHelper::GetABFolder", BindInternalCall<&GetABFolder>()},
    {"GAME.HotfixHelper::GetUnZipAssetStreamKey", BindInternalCall<&GetUnZipAssetStreamKey>()},
    {"GAME.HotfixHelper::GetQPVersionKey", BindInternalCall<&GetQPVersionKey>()},
    {"GAME.HotfixHelper::GetUrlDownload", BindInternalCall<&GetUrlDownload>()},
    {"GAME.HotfixHelper::AssetBundleVersion", BindInternalCall<&AssetBundleVersion>()},
    {"GAME.HotfixHelper::QuitGame", BindInternalCall<&QuitGame>()},
    {"GAME.HotfixHelper::DestrotGameStartObject", BindInternalCall<&DestrotGameStartObject>()},
    {"GAME.HotfixHelper::GetKeyboardHeight", BindInternalCall<&GetKeyboardHeight>()},
    {"GAME.HotfixHelper::AppIcon", BindInternalCall<&AppIcon>()},
    {"GAME.HotfixHelper::DeleteAllAssetsRecords", BindInternalCall<&DeleteAllAssetsRecords>()},
    {"GAME.HotfixHelper::Restart", BindInternalCall<&Restart>()},
    {"GAME.HotfixHelper::Register", BindInternalCall<&Register>()},
    {"GAME.HotfixHelper::QPVersionCount", BindInternalCall<&QPVersionCount>()},
    {"GAME.HotfixHelper::QPVersionName", BindInternalCall<&QPVersionName>()},
    {"GAME.HotfixHelper::QPVersionValue", BindInternalCall<&QPVersionValue>()},
    {"GAME.HotfixHelper::IsHotfix", BindInternalCall<&IsHotfix>()},
};

}  // namespace
}  // namespace GAME
