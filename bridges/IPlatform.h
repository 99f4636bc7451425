#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GAMEPLATFORM {

// The style of an iOS impact vibration; Android does not use it.
enum class IOSVibrateStyle : std::int32_t {
    UIImpactFeedbackStyleLight = 0,
    UIImpactFeedbackStyleMedium = 1,
    UIImpactFeedbackStyleHeavy = 2,
    UIImpactFeedbackStyleSoft = 3,
    UIImpactFeedbackStyleRigid = 4,
};

namespace PLATFORM {

// The device services of one platform, in their fixed slot order. Texts a platform cannot give are
// empty; failures of the platform's calls are thrown to the caller.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual bool CopyToClipboard(const std::string& r_str) = 0;
    virtual std::string GetUUID() = 0;
    virtual bool OpenUrl(const std::string& r_url) = 0;
    virtual std::string GetClipboardText() = 0;
    virtual bool IsSimulator() = 0;
    virtual bool HasMicrophonePermissions() = 0;
    virtual void OpenAppSettings() = 0;
    virtual std::string GetUrlScheme() = 0;
    virtual void ShareUrl(const std::string& r_title, const std::string& r_url) = 0;
    virtual std::string GetDeviceBrand() = 0;
    virtual std::string GetSystemModel() = 0;
    virtual std::string GetOSVersion() = 0;
    virtual std::string GetApplicationVersion() = 0;
    virtual std::int32_t GetApplicationBuildNumber() = 0;
    // The encoded app icon; empty when the platform has none.
    virtual std::vector<std::uint8_t> GetAppIcon() = 0;
    virtual bool IsGooglePlayInstalled() = 0;
    virtual void Vibrate(IOSVibrateStyle r_style_ios, std::int32_t r_milliseconds_android) = 0;
    virtual bool IsHour24() = 0;
    virtual void RestartApplication() = 0;
    virtual void ExitApplication() = 0;
};

}  // namespace PLATFORM
}  // namespace GAMEPLATFORM
