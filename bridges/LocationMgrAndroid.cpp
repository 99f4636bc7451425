#include "bridges/LocationMgrAndroid.h"

#include <initializer_list>
#include <memory>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/PlugIn.h"
#include "bridges/ProxyEntry.h"
#include "core/calltable/InterClassHelperAdaptor.h"

namespace GAME {
namespace {

constexpr GAMEPLATFORM::PlugIn g_plugIn{LocationMgr::Android::NAME_ANDROID_CLASS};

using platform::java::JavaValue;

bool Truth(std::string_view r_method) {
    return GAMEPLATFORM::PlugIn::Expect<bool>(g_plugIn.Call(r_method, "()Z"), r_method);
}

}  // namespace

void LocationMgr::Android::OnInitialize() { g_plugIn.Call("OnInitialize", "()V"); }
bool LocationMgr::Android::HasLocationPermissions() { return Truth("HasLocationPermissions"); }
bool LocationMgr::Android::IsSystemLocationOpened() { return Truth("IsSystemLocationOpened"); }
void LocationMgr::Android::OpenSystemLocationSettings() { g_plugIn.Call("OpenSystemLocationSettings", "()V"); }

void LocationMgr::Android::ShowLocationAuthorizationDialog() {
    auto listener = GAMEPLATFORM::AndroidActivity::Bridge().NewProxy(
        AUTHORIZATION_LISTENER,
        GAMEPLATFORM::ProxyEntry::Make("LocationMgr.OnRequestAuthorizationCompleted",
                                       [](std::string_view r_method, std::span<const JavaValue> r_args) {
                                           if (r_method == "OnCompleted")
                                               LocationMgr::OnShowLocationAuthorizationDialogCompleted(
                                                   GAMEPLATFORM::ProxyEntry::Int(r_args, 0) != 0);
                                           return JavaValue();
                                       }));
    g_plugIn.Call("ShowLocationAuthorizationDialog", "(Lcom/corvan/game/LocationMgr$OnRequestAuthorizationCompleted;)V",
                  {listener});
}

void LocationMgr::Android::GetAltitude() {
    // Each batch asks with a listener of its own.
    const std::uint64_t batch = LocationMgr::CurrentBatch();
    auto listener = GAMEPLATFORM::AndroidActivity::Bridge().NewProxy(
        ALTITUDE_LISTENER,
        GAMEPLATFORM::ProxyEntry::Make("LocationMgr.OnGetAltitudeCompleted",
                                       [batch](std::string_view r_method, std::span<const JavaValue> r_args) {
                                           if (r_method != "OnCompleted") return JavaValue();
                                           std::optional<std::string> json;
                                           if (!r_args.empty())
                                               if (auto* text = std::get_if<std::string>(&r_args[0])) json = *text;
                                           LocationMgr::OnGetAltitudeCompleted(json, batch);
                                           return JavaValue();
                                       }));
    g_plugIn.Call("GetAltitude", "(Lcom/corvan/game/LocationMgr$OnGetAltitudeCompleted;)V", {listener});
}

namespace {

const GAME::CallTableRow g_onInitializePlatform(
    "GAME.LocationMgr", "OnInitializePlatform",
    [](const core::Value&, std::span<const core::Value>) {
        LocationMgr::SetPlatform(std::make_shared<LocationMgr::Android>());
        return core::Value();
    },
    &GAMEPLATFORM::HasJavaSide);

}  // namespace
}  // namespace GAME
