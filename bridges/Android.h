#pragma once

#include <string_view>

#include "bridges/IPlatform.h"

namespace GAMEPLATFORM::PLATFORM {

// The device services on Android: every operation is one static call of the app's plug-in class
// (of the operation's own name), except restart, which goes through the activity, and exit, which
// quits through the engine. Keeps no state.
class Android final : public IPlatform {
public:
    static constexpr std::string_view NAME_ANDROID_CLASS = "com.corvan.game.GamePlatform";

    bool CopyToClipboard(const std::string& r_str) override;
    std::string GetUUID() override;
    bool OpenUrl(const std::string& r_url) override;
    std::string GetClipboardText() override;
    bool IsSimulator() override;
    bool HasMicrophonePermissions() override;
    void OpenAppSettings() override;
    std::string GetUrlScheme() override;
    void ShareUrl(const std::string& r_title, const std::string& r_url) override;
    std::string GetDeviceBrand() override;
    std::string GetSystemModel() override;
    std::string GetOSVersion() override;
    std::string GetApplicationVersion() override;
    std::int32_t GetApplicationBuildNumber() override;
    std::vector<std::uint8_t> GetAppIcon() override;
    bool IsGooglePlayInstalled() override;
    void Vibrate(IOSVibrateStyle r_style_ios, std::int32_t r_milliseconds_android) override;
    bool IsHour24() override;
    void RestartApplication() override;
    void ExitApplication() override;
};

}  // namespace GAMEPLATFORM::PLATFORM
