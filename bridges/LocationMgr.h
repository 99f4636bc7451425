#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/Task.h"

namespace GAME {

// The device position and the location permission. Requests of one kind made while one is under
// way join it (one plug-in call per batch; one answer completes the batch in request order). A
// position batch that gets no answer within timeOutAltitude seconds completes as failed. The
// platform object is installed by the call-table entry "GAME.LocationMgr" / "OnInitializePlatform".
// Requests and the time-out run on the main thread; answers on the plug-in's thread.
class LocationMgr {
public:
    static constexpr std::string_view CLASS_NAME = "GAME.LocationMgr";

    // A position reading; no altitude despite the name.
    struct Altitude {
        double latitude = 0;
        double longitude = 0;
        bool success = false;
    };

    class IPlatform {
    public:
        virtual ~IPlatform() = default;
        virtual void OnInitialize() = 0;
        virtual bool HasLocationPermissions() = 0;
        virtual bool IsSystemLocationOpened() = 0;
        virtual void ShowLocationAuthorizationDialog() = 0;
        virtual void OpenSystemLocationSettings() = 0;
        virtual void GetAltitude() = 0;
    };

    // The Android implementation (bridges/LocationMgrAndroid.h).
    class Android;

    LocationMgr() = delete;

    static void OnInitialize();
    static bool HasLocationPermissions();
    static bool IsSystemLocationOpened();
    static core::Task<bool> ShowLocationAuthorizationDialog();
    static void OpenSystemLocationSettings();
    static core::Task<std::shared_ptr<const Altitude>> GetAltitude();

    // Seconds; 0, less or not a number: no time-out. Read when a batch starts.
    static float timeOutAltitude();
    static void SetTimeOutAltitude(float r_seconds);

    // The call-table entry and the callback path.
    static void OnInitializePlatform();
    static void SetPlatform(std::shared_ptr<IPlatform> r_platform);
    static void OnShowLocationAuthorizationDialogCompleted(bool r_result);
    static void OnGetAltitudeCompleted(const std::optional<std::string>& r_json);
    // The answer to one batch: the plug-in's listener knows the batch it was made for, so a late
    // answer of a batch that timed out never completes a later one.
    static void OnGetAltitudeCompleted(const std::optional<std::string>& r_json, std::uint64_t r_batch);
    // The batch under way (the one a new listener belongs to).
    static std::uint64_t CurrentBatch();

    // The reading an answer text gives (a text that is no JSON, lacks "success" or says false:
    // success false; a missing latitude or longitude reads as 0).
    static Altitude Read(const std::optional<std::string>& r_json);

    static void Reset();  // a fresh process (tests)

private:
    static void Complete(const std::optional<std::string>& r_json, const std::uint64_t* r_batch);
};

}  // namespace GAME
