#include "bridges/MediaRecorder.h"

#include <filesystem>
#include <mutex>
#include <vector>

#include "bridges/WaitingList.h"
#include "core/calltable/InterClassHelper.h"
#include "core/util/PathController.h"
#include "core/util/SafePath.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    std::shared_ptr<MediaRecorder::IPlatform> platform;
    GAMEPLATFORM::WaitingList<bool> authorizations;
    MediaRecorder::RecordCompleted onRecordCompleted;
    MediaRecorder::PlayCompleted onPlayCompleted;
    float maxDuration = 20.0f;
    float minDuration = 0.5f;
};

State& Shared() {
    static State state;
    return state;
}

std::shared_ptr<MediaRecorder::IPlatform> Platform() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.platform;
}

void TellRecord(const std::string& r_fullName) {
    MediaRecorder::RecordCompleted action;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        action = state.onRecordCompleted;
    }
    if (action) action(r_fullName);
}

void TellPlay(bool r_success) {
    MediaRecorder::PlayCompleted action;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        action = state.onPlayCompleted;
    }
    if (action) action(r_success);
}

// A name the game code gives is only ever a file of the recording folder: a name that climbs out
// of it, is absolute, or passes a link planted there is refused.
std::optional<fs::path> InFolder(std::string_view r_name, std::string_view r_operation) {
    core::SafePath::Joined joined = core::SafePath::Join(MediaRecorder::path(), r_name);
    if (joined.ok() && !joined.relative.empty()) return joined.path;
    platform::log::Error("MediaRecorder." + std::string(r_operation) + " 拒绝 \"" + std::string(r_name) +
                         "\" : " + (joined.ok() ? std::string("不能是录音文件夹本身") : joined.error));
    return std::nullopt;
}

}  // namespace

void MediaRecorder::Reset() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.platform.reset();
    state.authorizations.Reset();
    state.onRecordCompleted = nullptr;
    state.onPlayCompleted = nullptr;
    state.maxDuration = 20.0f;
    state.minDuration = 0.5f;
}

std::string MediaRecorder::path() { return VORODE::PathController::persistentDataPath() + "/media/record"; }

float MediaRecorder::maxDuration() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.maxDuration;
}

void MediaRecorder::SetMaxDuration(float r_seconds) {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.maxDuration = r_seconds;
}

float MediaRecorder::minDuration() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.minDuration;
}

void MediaRecorder::SetMinDuration(float r_seconds) {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.minDuration = r_seconds;
}

void MediaRecorder::OnInitialize() {
    std::shared_ptr<IPlatform> platform;
    if (auto answer = InterClassHelper::RunMethod(CLASS_NAME, "CreatePlatform"))
        platform = answer.result.Cast<IPlatform>();
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        state.platform = platform;
    }
    if (platform) platform->OnInitialize();
}

void MediaRecorder::OnRecordCompleted(RecordCompleted r_onRecordCompleted) {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.onRecordCompleted = std::move(r_onRecordCompleted);
}

void MediaRecorder::OnPlayCompleted(PlayCompleted r_onPlayCompleted) {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.onPlayCompleted = std::move(r_onPlayCompleted);
}

void MediaRecorder::ClearAllListeners() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.onRecordCompleted = nullptr;
    state.onPlayCompleted = nullptr;
}

core::Task<bool> MediaRecorder::RequestUserAuthorization() {
    auto platform = Platform();
    if (!platform) return core::Task<bool>::FromResult(false);
    auto joined = Shared().authorizations.Join();
    if (joined.first) {
        try {
            platform->RequestUserAuthorization();
        } catch (...) {
            // No request reached the plug-in, so no answer will come for this batch.
            Shared().authorizations.CompleteAll(false);
            throw;
        }
    }
    return joined.source.task();
}

void MediaRecorder::OnRequestUserAuthorizationCompleted(bool r_success) {
    Shared().authorizations.CompleteAll(r_success);
}

void MediaRecorder::ClearAllFIles() {
    const fs::path folder = path();
    fs::remove_all(folder);
    fs::create_directories(folder);
}

void MediaRecorder::StartRecord(const std::string& r_fileName) {
    const fs::path folder = path();
    if (!fs::exists(folder)) fs::create_directories(folder);
    if (auto platform = Platform()) {
        if (auto fullName = InFolder(r_fileName + std::string(fileExtension), "StartRecord")) {
            // remove() takes away a link in place of the file, never what it points to.
            fs::remove(*fullName);
            if (platform->StartRecord(fullName->string())) return;
        }
    }
    TellRecord("");
}

void MediaRecorder::StopRecord() {
    if (auto platform = Platform()) platform->StopRecord();
}

void MediaRecorder::StartPlay(const std::string& r_fullName) {
    if (auto platform = Platform()) {
        // The name is a full name as the record action reported it; only files of the recording
        // folder are played.
        const fs::path relative = fs::path(r_fullName).lexically_relative(path());
        if (auto fullName = InFolder(relative.generic_string(), "StartPlay"))
            if (fs::is_regular_file(*fullName) && platform->StartPlay(fullName->string())) return;
    }
    TellPlay(false);
}

void MediaRecorder::StopPlay() {
    if (auto platform = Platform()) platform->StopPlay();
}

void MediaRecorder::OnRecordCompleted(bool r_success, const std::string& r_fullName) {
    TellRecord(r_success ? r_fullName : std::string());
}

void MediaRecorder::OnPlayCompleted(bool r_success, const std::string&) { TellPlay(r_success); }

}  // namespace GAME
