#include "bridges/Android.h"

#include <initializer_list>
#include <string>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/GamePlatform.h"
#include "bridges/PlugIn.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace GAMEPLATFORM::PLATFORM {
namespace {

constexpr GAMEPLATFORM::PlugIn g_plugIn{Android::NAME_ANDROID_CLASS};

using platform::java::JavaException;
using platform::java::JavaObjectRef;
using platform::java::JavaValue;

constexpr std::string_view kString = "Ljava/lang/String;";

// A String answer; null becomes the empty text.
std::string Text(std::string_view r_method) {
    JavaValue answer = g_plugIn.Call(r_method, "()Ljava/lang/String;");
    if (std::holds_alternative<std::monostate>(answer)) return {};
    return GAMEPLATFORM::PlugIn::Expect<std::string>(std::move(answer), r_method);
}

bool Truth(std::string_view r_method) {
    return GAMEPLATFORM::PlugIn::Expect<bool>(g_plugIn.Call(r_method, "()Z"), r_method);
}

JavaObjectRef Object(platform::java::JavaBridge& r_java, const JavaObjectRef& r_on, std::string_view r_method,
                     std::string_view r_signature, std::initializer_list<JavaValue> r_args = {}) {
    JavaValue answer =
        r_java.CallMethod(r_on, r_method, r_signature, std::span<const JavaValue>(r_args.begin(), r_args.size()));
    auto* object = std::get_if<JavaObjectRef>(&answer);
    if (object == nullptr || !*object)
        throw JavaException("java.lang.NullPointerException: " + std::string(r_method) + " answered null");
    return *object;
}

}  // namespace

bool Android::CopyToClipboard(const std::string& r_str) {
    try {
        return GAMEPLATFORM::PlugIn::Expect<bool>(g_plugIn.Call("CopyToClipboard", "(Ljava/lang/String;)Z", {r_str}),
                                                  "CopyToClipboard");
    } catch (...) {
        platform::log::Error(core::ExceptionMessage(std::current_exception()));
        return false;
    }
}

std::string Android::GetUUID() { return Text("GetUUID"); }
bool Android::OpenUrl(const std::string& r_url) {
    return GAMEPLATFORM::PlugIn::Expect<bool>(g_plugIn.Call("OpenUrl", "(Ljava/lang/String;)Z", {r_url}), "OpenUrl");
}
std::string Android::GetClipboardText() { return Text("GetClipboardText"); }
bool Android::IsSimulator() { return Truth("IsSimulator"); }
bool Android::HasMicrophonePermissions() { return Truth("HasMicrophonePermissions"); }
void Android::OpenAppSettings() { g_plugIn.Call("OpenAppSettings", "()V"); }
std::string Android::GetUrlScheme() { return Text("GetUrlScheme"); }
void Android::ShareUrl(const std::string& r_title, const std::string& r_url) {
    g_plugIn.Call("ShareUrl", "(Ljava/lang/String;Ljava/lang/String;)V", {r_title, r_url});
}
std::string Android::GetDeviceBrand() { return Text("GetDeviceBrand"); }
std::string Android::GetSystemModel() { return Text("GetSystemModel"); }
std::string Android::GetOSVersion() { return Text("GetOSVersion"); }
std::string Android::GetApplicationVersion() { return Text("GetApplicationVersion"); }
std::int32_t Android::GetApplicationBuildNumber() {
    return GAMEPLATFORM::PlugIn::Expect<std::int32_t>(g_plugIn.Call("GetApplicationBuildNumber", "()I"),
                                                      "GetApplicationBuildNumber");
}

std::vector<std::uint8_t> Android::GetAppIcon() {
    JavaValue answer = g_plugIn.Call("GetAppIcon", "()[B");
    if (std::holds_alternative<std::monostate>(answer)) return {};
    return GAMEPLATFORM::PlugIn::Expect<std::vector<std::uint8_t>>(std::move(answer), "GetAppIcon");
}

bool Android::IsGooglePlayInstalled() { return Truth("IsGooglePlayInstalled"); }

void Android::Vibrate(IOSVibrateStyle, std::int32_t r_milliseconds_android) {
    g_plugIn.Call("Vibrate", "(I)V", {r_milliseconds_android});
}

bool Android::IsHour24() { return Truth("IsHour24"); }

void Android::RestartApplication() {
    platform::java::JavaBridge& java = AndroidActivity::Bridge();
    JavaObjectRef activity = AndroidActivity::Current(java);
    JavaObjectRef application = Object(java, activity, "getApplication", "()Landroid/app/Application;");
    JavaValue package = java.CallMethod(application, "getPackageName", "()Ljava/lang/String;", {});
    JavaObjectRef manager = Object(java, activity, "getPackageManager", "()Landroid/content/pm/PackageManager;");
    JavaObjectRef intent =
        Object(java, manager, "getLaunchIntentForPackage", "(Ljava/lang/String;)Landroid/content/Intent;", {package});
    std::int32_t flags = 0;
    for (std::string_view name : {"FLAG_ACTIVITY_CLEAR_TOP", "FLAG_ACTIVITY_NEW_TASK", "FLAG_ACTIVITY_CLEAR_TASK"})
        flags |=
            GAMEPLATFORM::PlugIn::Expect<std::int32_t>(java.GetStaticField("android.content.Intent", name, "I"), name);
    const JavaValue flagArgs[] = {flags};
    java.CallMethod(intent, "addFlags", "(I)Landroid/content/Intent;", flagArgs);
    const JavaValue intentArgs[] = {intent};
    java.CallMethod(activity, "startActivity", "(Landroid/content/Intent;)V", intentArgs);
    const JavaValue pid[] = {
        GAMEPLATFORM::PlugIn::Expect<std::int32_t>(java.CallStatic("android.os.Process", "myPid", "()I", {}), "myPid")};
    java.CallStatic("android.os.Process", "killProcess", "(I)V", pid);
    const JavaValue status[] = {std::int32_t{0}};
    java.CallStatic("java.lang.System", "exit", "(I)V", status);
}

void Android::ExitApplication() { GamePlatform::QuitApplication(); }

}  // namespace GAMEPLATFORM::PLATFORM
