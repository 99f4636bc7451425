#include "bridges/GamePlatform.h"

#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "bridges/NotSupportedException.h"
#include "bridges/PlatformNotSupportedException.h"
#include "core/calltable/InterClassHelper.h"
#include "core/util/AtomicFile.h"
#include "core/util/Exception.h"
#include "core/util/NotImplementedException.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace GAMEPLATFORM {
namespace {

struct Fetched {
    std::mutex mutex;
    bool done = false;
    std::shared_ptr<PLATFORM::IPlatform> platform;
    std::exception_ptr error;  // a failed fetch, rethrown on every use
    std::function<void()> quit;
    std::atomic<bool> quitRequested{false};
};

Fetched& State() {
    static Fetched state;
    return state;
}

// Device information of this host: settings first, then what the machine tells.
std::string DeviceUniqueIdentifier() {
    const auto& settings = platform::device::Current().settings();
    if (auto id = settings.Find("device_unique_identifier")) return *id;
    std::ifstream machine("/etc/machine-id");
    std::string id;
    std::getline(machine, id);
    if (!id.empty()) return id;
    // A machine without an id of its own (a container, a minimal root): one made once for this
    // installation and kept beside its data, so it stays the same from run to run.
    const std::string kept = settings.Get("data_root") + "/device_id";
    std::ifstream stored(kept);
    std::getline(stored, id);
    if (id.size() == 32) return id;
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    id.assign(32, '0');
    for (char& c : id) c = kHex[random() & 15];
    if (!core::WriteFileAtomically(kept, std::vector<std::uint8_t>(id.begin(), id.end())))
        platform::log::Error("设备id保存失败 : " + kept);
    return id;
}
std::string DeviceModel() { return platform::device::Current().settings().Get("device_model", "Linux PC"); }
std::string DeviceKindName() { return platform::device::Current().settings().Get("device_type", "Desktop"); }
std::string OperatingSystem() { return platform::device::Current().settings().Get("operating_system", "Linux"); }

std::string Unsupported(std::string_view r_operation) {
    return std::string(GamePlatform::FULL_NAME) + "." + std::string(r_operation) + "不支持平台" +
           platform::device::Current().platformName();
}

}  // namespace

std::shared_ptr<PLATFORM::IPlatform> GamePlatform::Platform() {
    Fetched& state = State();
    std::scoped_lock lock(state.mutex);
    if (!state.done) {
        state.done = true;
        try {
            if (auto answer = GAME::InterClassHelper::RunMethod(CLASS_NAME, "CreatePlatform"))
                state.platform = answer.result.Cast<PLATFORM::IPlatform>();
        } catch (...) {
            state.error = std::current_exception();
        }
    }
    if (state.error) std::rethrow_exception(state.error);
    return state.platform;
}

void GamePlatform::Reset() {
    Fetched& state = State();
    std::scoped_lock lock(state.mutex);
    state.done = false;
    state.platform.reset();
    state.error = nullptr;
    state.quit = nullptr;
    state.quitRequested = false;
}

bool GamePlatform::CopyToClipboard(const std::string* r_str) {
    auto platform = Platform();
    if (!platform || r_str == nullptr || r_str->empty()) return false;
    return platform->CopyToClipboard(*r_str);
}

std::string GamePlatform::GetClipboardText() {
    auto platform = Platform();
    return platform ? platform->GetClipboardText() : std::string();
}

std::string GamePlatform::GetUUID() {
    auto platform = Platform();
    if (platform) {
        std::string id = platform->GetUUID();
        if (!id.empty()) return id;
    }
    return DeviceUniqueIdentifier();
}

bool GamePlatform::OpenUrl(const std::string& r_url) {
    auto platform = Platform();
    return platform && platform->OpenUrl(r_url);
}

bool GamePlatform::IsSimulator() {
    auto platform = Platform();
    return platform && platform->IsSimulator();
}

bool GamePlatform::HasMicrophonePermissions() {
    auto platform = Platform();
    return platform && platform->HasMicrophonePermissions();
}

void GamePlatform::OpenAppSettings() {
    if (auto platform = Platform()) platform->OpenAppSettings();
}

std::string GamePlatform::GetUrlScheme() {
    auto platform = Platform();
    return platform ? platform->GetUrlScheme() : std::string();
}

void GamePlatform::ShareUrl(const std::string& r_title, const std::string& r_url) {
    auto platform = Platform();
    if (!platform) throw core::NotSupportedException(Unsupported("ShareUrl"));
    platform->ShareUrl(r_title, r_url);
}

std::string GamePlatform::GetDeviceBrand() {
    auto platform = Platform();
    return platform ? platform->GetDeviceBrand() : std::string(UNKNOWN_BRAND);
}

std::string GamePlatform::GetSystemModel() {
    auto platform = Platform();
    return platform ? platform->GetSystemModel() : DeviceModel();
}

std::string GamePlatform::GetOSVersion() {
    auto platform = Platform();
    if (platform) {
        std::string version = platform->GetOSVersion();
        if (!version.empty()) return version;
    }
    return DeviceKindName() + "-" + OperatingSystem();
}

std::string GamePlatform::GetApplicationVersion() {
    auto platform = Platform();
    return platform ? platform->GetApplicationVersion() : std::string();
}

std::int32_t GamePlatform::GetApplicationBuildNumber() {
    auto platform = Platform();
    return platform ? platform->GetApplicationBuildNumber() : 0;
}

bool GamePlatform::IsGooglePlayInstalled() {
    auto platform = Platform();
    return platform && platform->IsGooglePlayInstalled();
}

std::shared_ptr<platform::image::Texture> GamePlatform::GetAppIcon() {
    auto platform = Platform();
    if (!platform) throw core::NotImplementedException(Unsupported("GetAppIcon"));
    std::vector<std::uint8_t> bytes = platform->GetAppIcon();
    if (bytes.empty()) return nullptr;
    // The texture is the answer whether the bytes decode or not (then it keeps its blank size).
    auto texture = std::make_shared<platform::image::Texture>(APP_ICON_SIZE, APP_ICON_SIZE);
    (void)texture->LoadImage(bytes);
    return texture;
}

void GamePlatform::Vibrate(IOSVibrateStyle r_style_ios, std::int32_t r_milliseconds_android) {
    if (auto platform = Platform()) platform->Vibrate(r_style_ios, r_milliseconds_android);
}

bool GamePlatform::IsHour24() {
    auto platform = Platform();
    return platform ? platform->IsHour24() : true;
}

void GamePlatform::RestartApplication() {
    auto platform = Platform();
    if (!platform) throw core::PlatformNotSupportedException();
    platform->RestartApplication();
}

void GamePlatform::ExitApplication() {
    auto platform = Platform();
    if (!platform) return;
    try {
        platform->ExitApplication();
    } catch (...) {
        platform::log::Error(core::ExceptionReport(std::current_exception()));
        QuitApplication();
    }
}

void GamePlatform::QuitApplication() {
    Fetched& state = State();
    std::function<void()> quit;
    {
        std::scoped_lock lock(state.mutex);
        quit = state.quit;
    }
    state.quitRequested = true;
    if (quit) quit();
}

void GamePlatform::SetQuitHandler(std::function<void()> r_handler) {
    Fetched& state = State();
    std::scoped_lock lock(state.mutex);
    state.quit = std::move(r_handler);
}

bool GamePlatform::QuitRequested() { return State().quitRequested; }

}  // namespace GAMEPLATFORM
