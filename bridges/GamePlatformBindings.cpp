// Call bindings of GAMEPLATFORM.GamePlatform and GAME.CurrentRegion: the device services run on the
// calling (main) thread; the icon comes back through a delegate called before the call returns.
#include <cstdint>
#include <memory>
#include <string>

#include "bridges/CurrentRegion.h"
#include "bridges/GamePlatform.h"
#include "bridges/ManagedFailure.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace GAMEPLATFORM {
namespace {

using platform::clr::ManagedRef;
using IconShape = IL::Action<IL::words::Long, IL::words::Int, IL::words::Int>;

// The argument is this function's own string, so the pointer given to the facade is never null
// here and is good only until the call returns.
bool CopyToClipboard(std::string r_str) {
    return ForManaged([&] { return GamePlatform::CopyToClipboard(&r_str); });
}
// Operations without arguments hand the facade function itself to ForManaged; those with arguments
// need a lambda to bind them. Either way the facade runs inside ForManaged, so the wrapper is the
// first to meet what it throws.
std::string GetClipboardText() { return ForManaged(GamePlatform::GetClipboardText); }
std::string GetUUID() { return ForManaged(GamePlatform::GetUUID); }
bool OpenUrl(std::string r_url) {
    return ForManaged([&] { return GamePlatform::OpenUrl(r_url); });
}
bool IsSimulator() { return ForManaged(GamePlatform::IsSimulator); }
bool HasMicrophonePermissions() { return ForManaged(GamePlatform::HasMicrophonePermissions); }
void OpenAppSettings() { ForManaged(GamePlatform::OpenAppSettings); }
std::string GetUrlScheme() { return ForManaged(GamePlatform::GetUrlScheme); }
// The facade throws NotSupportedException when there is no platform object, so the call has to
// stay inside the lambda rather than be made before ForManaged is entered.
void ShareUrl(std::string r_title, std::string r_url) {
    ForManaged([&] { GamePlatform::ShareUrl(r_title, r_url); });
}
std::string GetDeviceBrand() { return ForManaged(GamePlatform::GetDeviceBrand); }
std::string GetSystemModel() { return ForManaged(GamePlatform::GetSystemModel); }
std::string GetOSVersion() { return ForManaged(GamePlatform::GetOSVersion); }
std::string GetApplicationVersion() { return ForManaged(GamePlatform::GetApplicationVersion); }
std::int32_t GetApplicationBuildNumber() { return ForManaged(GamePlatform::GetApplicationBuildNumber); }
bool IsGooglePlayInstalled() { return ForManaged(GamePlatform::IsGooglePlayInstalled); }
bool IsHour24() { return ForManaged(GamePlatform::IsHour24); }
// Without a platform object the facade throws PlatformNotSupportedException here, where most of
// its other operations answer with a default.
void RestartApplication() { ForManaged(GamePlatform::RestartApplication); }
void ExitApplication() { ForManaged(GamePlatform::ExitApplication); }
// Enums cross the call boundary as plain integers. The cast checks nothing, so the caller must
// pass a number that IOSVibrateStyle has. Both values are handed over on each call; by the
// facade's parameter names the style is for iOS and the milliseconds are for Android.
void VibrateFor(std::int32_t r_style, std::int32_t r_milliseconds) {
    ForManaged([&] { GamePlatform::Vibrate(static_cast<IOSVibrateStyle>(r_style), r_milliseconds); });
}

// The answer is three numbers, more than one return value can carry, so it goes through the
// delegate whose parameters IconShape lists: a long and two ints, in the order handle, width,
// height.
void AppIcon(ManagedRef r_done) {
    // The icon is fetched before the delegate is wrapped. A failure that leaves ForManaged
    // therefore ends the call with the delegate never called.
    std::shared_ptr<platform::image::Texture> icon = ForManaged(GamePlatform::GetAppIcon);
    auto done = IL::WrapDelegate<IconShape>(IL::ClrController::appDomain(), std::move(r_done));
    // Handle 0 stands for no icon, and Take is reached only with a real texture. A platform
    // without icon bytes leads to done(0, 0, 0); a usable icon leads to its handle with 256 and
    // 256.
    const std::int64_t handle = icon ? IL::HostHandles::Take(icon) : 0;
    const std::int32_t width = icon ? icon->width() : 0;
    const std::int32_t height = icon ? icon->height() : 0;
    done(handle, width, height);
}

std::string GetCountryCode() { return ForManaged(GAME::CurrentRegion::GetCountryCode); }
std::string GetLanguageCode() { return ForManaged(GAME::CurrentRegion::GetLanguageCode); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

// The key is the managed type, "::" and the method name, and must match the script side letter for
// letter. It follows the wrapper's name, not the facade's: VibrateFor leads to
// GamePlatform::Vibrate and AppIcon to GamePlatform::GetAppIcon. The unqualified functions are the
// wrappers above, whose signatures decide what each binding converts.
const InternalCallRow g_rows[] = {
    {"GAMEPLATFORM.GamePlatform::CopyToClipboard", BindInternalCall<&CopyToClipboard>()},
    {"GAMEPLATFORM.GamePlatform::GetClipboardText", BindInternalCall<&GetClipboardText>()},
    {"GAMEPLATFORM.GamePlatform::GetUUID", BindInternalCall<&GetUUID>()},
    {"GAMEPLATFORM.GamePlatform::OpenUrl", BindInternalCall<&OpenUrl>()},
    {"GAMEPLATFORM.GamePlatform::IsSimulator", BindInternalCall<&IsSimulator>()},
    {"GAMEPLATFORM.GamePlatform::HasMicrophonePermissions", BindInternalCall<&HasMicrophonePermissions>()},
    {"GAMEPLATFORM.GamePlatform::OpenAppSettings", BindInternalCall<&OpenAppSettings>()},
    {"GAMEPLATFORM.GamePlatform::GetUrlScheme", BindInternalCall<&GetUrlScheme>()},
    {"GAMEPLATFORM.GamePlatform::ShareUrl", BindInternalCall<&ShareUrl>()},
    {"GAMEPLATFORM.GamePlatform::GetDeviceBrand", BindInternalCall<&GetDeviceBrand>()},
    {"GAMEPLATFORM.GamePlatform::GetSystemModel", BindInternalCall<&GetSystemModel>()},
    {"GAMEPLATFORM.GamePlatform::GetOSVersion", BindInternalCall<&GetOSVersion>()},
    {"GAMEPLATFORM.GamePlatform::GetApplicationVersion", BindInternalCall<&GetApplicationVersion>()},
    {"GAMEPLATFORM.GamePlatform::GetApplicationBuildNumber", BindInternalCall<&GetApplicationBuildNumber>()},
    {"GAMEPLATFORM.GamePlatform::IsGooglePlayInstalled", BindInternalCall<&IsGooglePlayInstalled>()},
    {"GAMEPLATFORM.GamePlatform::IsHour24", BindInternalCall<&IsHour24>()},
    {"GAMEPLATFORM.GamePlatform::RestartApplication", BindInternalCall<&RestartApplication>()},
    {"GAMEPLATFORM.GamePlatform::ExitApplication", BindInternalCall<&ExitApplication>()},
    {"GAMEPLATFORM.GamePlatform::VibrateFor", BindInternalCall<&VibrateFor>()},
    {"GAMEPLATFORM.GamePlatform::AppIcon", BindInternalCall<&AppIcon>()},
    {"GAME.CurrentRegion::GetCountryCode", BindInternalCall<&GetCountryCode>()},
    {"GAME.CurrentRegion::GetLanguageCode", BindInternalCall<&GetLanguageCode>()},
};

}  // namespace
}  // namespace GAMEPLATFORM
