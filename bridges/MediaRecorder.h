#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/Task.h"

namespace GAME {

// Voice recordings in the recording folder of the storage root, and their playback. The game code
// names a recording by a short name; the plug-in records and plays, and reports the end of each
// through the platform object's listener. A recording shorter than minDuration is reported as
// failed. Operations run on the main thread; the reports and the permission answer come on the
// plug-in's thread and call the completion actions there.
class MediaRecorder {
public:
    static constexpr std::string_view CLASS_NAME = "GAME.MediaRecorderInter";
    static constexpr std::string_view fileExtension = ".amr";

    using RecordCompleted = std::function<void(const std::string&)>;
    using PlayCompleted = std::function<void(bool)>;

    class IPlatform {
    public:
        virtual ~IPlatform() = default;
        virtual void OnInitialize() = 0;
        virtual void RequestUserAuthorization() = 0;
        virtual bool StartRecord(const std::string& r_fullName) = 0;
        virtual void StopRecord() = 0;
        virtual bool StartPlay(const std::string& r_fullName) = 0;
        virtual void StopPlay() = 0;
    };

    MediaRecorder() = delete;

    static void OnInitialize();
    static void OnRecordCompleted(RecordCompleted r_onRecordCompleted);
    static void OnPlayCompleted(PlayCompleted r_onPlayCompleted);
    static void ClearAllListeners();
    static core::Task<bool> RequestUserAuthorization();
    static void ClearAllFIles();
    static void StartRecord(const std::string& r_fileName);
    static void StopRecord();
    static void StartPlay(const std::string& r_fullName);
    static void StopPlay();

    // The recording folder: the storage root followed by "/media/record".
    static std::string path();
    // Seconds.
    static float maxDuration();
    static void SetMaxDuration(float r_seconds);
    static float minDuration();
    static void SetMinDuration(float r_seconds);

    // The callback paths.
    static void OnRecordCompleted(bool r_success, const std::string& r_fullName);
    static void OnPlayCompleted(bool r_success, const std::string& r_fullName);
    static void OnRequestUserAuthorizationCompleted(bool r_success);

    static void Reset();  // a fresh process (tests)
};

}  // namespace GAME
