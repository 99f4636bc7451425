#pragma once

#include <string_view>

#include "bridges/LocationMgr.h"

namespace GAME {

// The location service on Android: one static call of the plug-in class per operation, the
// answers through two listeners. Keeps no state.
class LocationMgr::Android final : public LocationMgr::IPlatform {
public:
    static constexpr std::string_view NAME_ANDROID_CLASS = "com.corvan.game.LocationMgr";
    static constexpr std::string_view AUTHORIZATION_LISTENER =
        "com.corvan.game.LocationMgr$OnRequestAuthorizationCompleted";
    static constexpr std::string_view ALTITUDE_LISTENER = "com.corvan.game.LocationMgr$OnGetAltitudeCompleted";

    void OnInitialize() override;
    bool HasLocationPermissions() override;
    bool IsSystemLocationOpened() override;
    void ShowLocationAuthorizationDialog() override;
    void OpenSystemLocationSettings() override;
    void GetAltitude() override;
};

}  // namespace GAME
