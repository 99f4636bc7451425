#include "bridges/LocationMgrAndroid.h"

#include <initializer_list>
#include <memory>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/ProxyEntry.h"
#include "core/calltable/InterClassHelperAdaptor.h"

namespace GAME {
namespace {

using platform::java::JavaException;
using platform::java::JavaValue;

JavaValue Call(std::string_view r_method, std::string_view r_signature, std::initializer_list<JavaValue> r_args = {}) {
    return GAMEPLATFORM::AndroidActivity::Bridge().CallStatic(
        LocationMgrAndroid::NAME_ANDROID_CLASS, r_method, r_signature,
        std::span<const JavaValue>(r_args.begin(), r_args.size()));
}

bool Truth(std::string_view r_method) {
    JavaValue answer = Call(r_method, "()Z");
    if (auto* value = std::get_if<bool>(&answer)) return *value;
    throw JavaException(std::string(r_method) + " answered a value of another type");
}

}  // namespace

void LocationMgrAndroid::OnInitialize() { Call("OnInitialize", "()V"); }
bool LocationMgrAndroid::HasLocationPermissions() { return Truth("HasLocationPermissions"); }
bool LocationMgrAndroid::IsSystemLocationOpened() { return Truth("IsSystemLocationOpened"); }
void LocationMgrAndroid::OpenSystemLocationSettings() { Call("OpenSystemLocationSettings", "()V"); }

void LocationMgrAndroid::ShowLocationAuthorizationDialog() {
    auto listener = GAMEPLATFORM::AndroidActivity::Bridge().NewProxy(
        AUTHORIZATION_LISTENER,
        GAMEPLATFORM::ProxyEntry::Make("LocationMgr.OnRequestAuthorizationCompleted",
                                       [](std::string_view r_method, std::span<const JavaValue> r_args) {
                                           if (r_method == "OnCompleted")
                                               LocationMgr::OnShowLocationAuthorizationDialogCompleted(
                                                   GAMEPLATFORM::ProxyEntry::Int(r_args, 0) != 0);
                                           return JavaValue();
                                       }));
    Call("ShowLocationAuthorizationDialog", "(Lcom/corvan/game/LocationMgr$OnRequestAuthorizationCompleted;)V",
         {listener});
}

void LocationMgrAndroid::GetAltitude() {
    auto listener = GAMEPLATFORM::AndroidActivity::Bridge().NewProxy(
        ALTITUDE_LISTENER,
        GAMEPLATFORM::ProxyEntry::Make("LocationMgr.OnGetAltitudeCompleted",
                                       [](std::string_view r_method, std::span<const JavaValue> r_args) {
                                           if (r_method != "OnCompleted") return JavaValue();
                                           std::optional<std::string> json;
                                           if (!r_args.empty())
                                               if (auto* text = std::get_if<std::string>(&r_args[0])) json = *text;
                                           LocationMgr::OnGetAltitudeCompleted(json);
                                           return JavaValue();
                                       }));
    Call("GetAltitude", "(Lcom/corvan/game/LocationMgr$OnGetAltitudeCompleted;)V", {listener});
}

namespace {

const GAME::CallTableRow g_onInitializePlatform(
    "GAME.LocationMgr", "OnInitializePlatform",
    [](const core::Value&, std::span<const core::Value>) {
        LocationMgr::SetPlatform(std::make_shared<LocationMgrAndroid>());
        return core::Value();
    },
    [] { return platform::java::Current() != nullptr; });

}  // namespace
}  // namespace GAME
