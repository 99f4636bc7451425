#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "bridges/MediaRecorder.h"
#include "platform/clock/Clock.h"

namespace GAME {

// The recorder's implementation class, found through the call table ("GAME.MediaRecorderInter" /
// "CreatePlatform").
class MediaRecorderInter {
public:
    class Android;

    MediaRecorderInter() = delete;
    // A new Android recorder.
    static std::shared_ptr<MediaRecorder::IPlatform> CreatePlatform();
};

// The voice recorder on Android: one static call of the plug-in class per operation; its reports
// come through the listener registered at initialisation. Keeps the time the plug-in last
// accepted a recording start, to hold a finished recording against the shortest duration.
class MediaRecorderInter::Android final : public MediaRecorder::IPlatform,
                                          public std::enable_shared_from_this<MediaRecorderInter::Android> {
public:
    static constexpr std::string_view CLASS_NAME = "com.corvan.game.MediaRecorder";
    static constexpr std::string_view LISTENER = "com.corvan.game.MediaRecorder$OnListener";

    void OnInitialize() override;
    void RequestUserAuthorization() override;
    bool StartRecord(const std::string& r_fullName) override;
    void StopRecord() override;
    bool StartPlay(const std::string& r_fullName) override;
    void StopPlay() override;

    // The listener's recording report: a success that came sooner than minDuration after the
    // start becomes a failure (the plug-in's file stays on disk).
    void OnRecordCompleted(bool r_success, const std::string& r_fullName);

private:
    std::mutex m_mutex;
    // Monotonic, so that a change of the device's clock during a recording does not misjudge it.
    std::optional<platform::clock::SteadyTime> m_startRecordTime;
};

}  // namespace GAME
