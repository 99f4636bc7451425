#include "bridges/PushNotificationAndroid.h"

#include <initializer_list>
#include <memory>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/PlugIn.h"
#include "bridges/ProxyEntry.h"
#include "bridges/PushNotification.h"
#include "core/calltable/InterClassHelperAdaptor.h"

namespace GAME::NOTIFICATION {
namespace {

constexpr GAMEPLATFORM::PlugIn g_plugIn{Android::CLASS_NAME};

using platform::java::JavaValue;

std::optional<std::string> OptionalText(std::span<const JavaValue> r_args, std::size_t r_index) {
    if (r_index >= r_args.size()) return std::nullopt;
    return GAMEPLATFORM::PlugIn::OptionalText(r_args[r_index], "the callback's text");
}

JavaValue OnListener(std::string_view r_method, std::span<const JavaValue> r_args) {
    if (r_method == "onToken") {
        PushNotification::OnToken(OptionalText(r_args, 0), GAMEPLATFORM::ProxyEntry::Int(r_args, 1),
                                  OptionalText(r_args, 2).value_or(std::string()));
        return {};
    }
    if (r_method == "onMessage")
        return PushNotification::OnReceive(OptionalText(r_args, 0).value_or(std::string()),
                                           static_cast<PushMessageType>(GAMEPLATFORM::ProxyEntry::Int(r_args, 1)));
    return {};
}

}  // namespace

void Android::OnInitialize() {
    // A failing listener answers false to "onMessage": the neutral answer of a boolean callback.
    auto listener = GAMEPLATFORM::AndroidActivity::Bridge().NewProxy(
        LISTENER, GAMEPLATFORM::ProxyEntry::Make("NOTIFICATION.Android.OnListener", &OnListener));
    g_plugIn.Call("OnInitialize", "(Lcom/corvan/game/PushNotification$OnListener;)V", {listener});
}

std::optional<std::string> Android::GetData() {
    return GAMEPLATFORM::PlugIn::OptionalText(g_plugIn.Call("GetData", "()Ljava/lang/String;"), "GetData");
}

PushMessageType Android::GetMessageType() {
    return static_cast<PushMessageType>(
        GAMEPLATFORM::PlugIn::Expect<std::int32_t>(g_plugIn.Call("GetMessageType", "()I"), "GetMessageType"));
}

bool Android::NotificationDelay(std::int32_t r_id, const std::string& r_title, const std::string& r_content,
                                float r_delay, const std::string& r_params) {
    return GAMEPLATFORM::PlugIn::Expect<bool>(
        g_plugIn.Call("NotificationDelay", "(ILjava/lang/String;Ljava/lang/String;FLjava/lang/String;)Z",
                      {r_id, r_title, r_content, r_delay, r_params}),
        "NotificationDelay");
}

void Android::StopNotificationDelay(std::int32_t r_id) { g_plugIn.Call("StopNotificationDelay", "(I)V", {r_id}); }

bool Android::ContainsNotificationDelay(std::int32_t r_id) {
    return GAMEPLATFORM::PlugIn::Expect<bool>(g_plugIn.Call("ContainsNotificationDelay", "(I)Z", {r_id}),
                                              "ContainsNotificationDelay");
}

bool Android::ContainsPermission() {
    return GAMEPLATFORM::PlugIn::Expect<bool>(g_plugIn.Call("ContainsPermission", "()Z"), "ContainsPermission");
}

void Android::OpenSettings() { g_plugIn.Call("OpenSettings", "()V"); }

std::shared_ptr<IPlatform> PushNotificationInter::CreatePlatform() { return std::make_shared<Android>(); }

namespace {

const GAME::CallTableRow g_createPlatform =
    GAMEPLATFORM::PlatformRow<&PushNotificationInter::CreatePlatform>("GAME.NOTIFICATION.PushNotificationInter");

}  // namespace
}  // namespace GAME::NOTIFICATION
