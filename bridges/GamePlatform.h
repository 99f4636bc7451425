#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "bridges/IPlatform.h"
#include "platform/image/Texture.h"

namespace GAMEPLATFORM {

// The device services the game and the boot pipeline ask for. The platform object comes once from
// the call table ("GAMEPLATFORM.GamePlatformInter" / "CreatePlatform") at the first use and is kept
// for the process; without one every operation gives its fixed default. A row answering an object
// that is no platform makes the facade unusable: every later use throws the same error.
// Main thread only.
class GamePlatform {
public:
    static constexpr std::string_view CLASS_NAME = "GAMEPLATFORM.GamePlatformInter";
    static constexpr std::string_view FULL_NAME = "GAMEPLATFORM.GamePlatform";
    static constexpr std::string_view UNKNOWN_BRAND = "Unknow device brand";
    static constexpr int APP_ICON_SIZE = 256;

    GamePlatform() = delete;

    static bool CopyToClipboard(const std::string* r_str);
    static std::string GetClipboardText();
    static std::string GetUUID();
    static bool OpenUrl(const std::string& r_url);
    static bool IsSimulator();
    static bool HasMicrophonePermissions();
    static void OpenAppSettings();
    static std::string GetUrlScheme();
    // Throws NotSupportedException without a platform object.
    static void ShareUrl(const std::string& r_title, const std::string& r_url);
    static std::string GetDeviceBrand();
    static std::string GetSystemModel();
    static std::string GetOSVersion();
    static std::string GetApplicationVersion();
    static std::int32_t GetApplicationBuildNumber();
    static bool IsGooglePlayInstalled();
    // The app icon as a 256 x 256 texture; nullptr when the platform gives no bytes or bytes that
    // are no image (logged). Throws NotImplementedException without a platform object.
    static std::shared_ptr<platform::image::Texture> GetAppIcon();
    static void Vibrate(IOSVibrateStyle r_style_ios, std::int32_t r_milliseconds_android);
    static bool IsHour24();
    // Throws PlatformNotSupportedException without a platform object.
    static void RestartApplication();
    static void ExitApplication();

    // Location answers of the device services; the location service proper is LocationMgr.
    static bool HasLocationPermissions() { return false; }
    static bool IsSystemLocationOpened() { return false; }
    static void OpenSystemLocationSettings() {}

    // Quits through the engine: runs the host's quit handler (the frame loop's stop), else marks
    // the quit for whoever polls QuitRequested.
    static void QuitApplication();
    static void SetQuitHandler(std::function<void()> r_handler);
    static bool QuitRequested();

    // Forgets the platform object and its fetch (a fresh process; tests).
    static void Reset();

private:
    static std::shared_ptr<PLATFORM::IPlatform> Platform();
};

}  // namespace GAMEPLATFORM
