/*
 * Drives the Java voice recorder by static calls and turns its listener's reports into
 * MediaRecorder callbacks. OnInitialize registers a proxy that picks the report by method name. A
 * recording report passes through the Android object while that still lives, to be measured
 * against the time StartRecord stored, and then goes on to MediaRecorder. That time is shared
 * between the calling thread and the reporting thread, so m_mutex guards it.
 */
#include "bridges/MediaRecorderInter.h"

#include <chrono>
#include <memory>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/PlugIn.h"
#include "bridges/ProxyEntry.h"
#include "core/calltable/InterClassHelperAdaptor.h"

namespace GAME {
namespace {

constexpr GAMEPLATFORM::PlugIn g_plugIn{MediaRecorderInter::Android::CLASS_NAME};

using platform::java::JavaValue;

// A missing argument and one of another type end in the same exception. It is thrown inside the
// proxy, where ProxyEntry logs it, so such a report never reaches MediaRecorder.
bool Flag(std::span<const JavaValue> r_args, std::size_t r_index) {
    if (r_index < r_args.size())
        if (auto* value = std::get_if<bool>(&r_args[r_index])) return *value;
    throw platform::java::JavaException("the callback's argument " + std::to_string(r_index) + " is no boolean");
}

// More lenient than Flag: a missing or null name reads as empty, and only a value of another type
// throws.
std::string Name(std::span<const JavaValue> r_args, std::size_t r_index) {
    if (r_index >= r_args.size()) return {};
    return GAMEPLATFORM::PlugIn::OptionalText(r_args[r_index], "MediaRecorder$OnListener").value_or("");
}

}  // namespace

// The object must already be owned by a shared_ptr, as CreatePlatform makes it; otherwise the weak
// pointer is empty and reports skip the duration check.
void MediaRecorderInter::Android::OnInitialize() {
    // The listener holds its parent weakly: the plug-in may keep it past the platform object.
    std::weak_ptr<MediaRecorderInter::Android> parent = weak_from_this();
    auto listener = GAMEPLATFORM::AndroidActivity::Bridge().NewProxy(
        LISTENER,
        GAMEPLATFORM::ProxyEntry::Make("MediaRecorder$OnListener",
                                       [parent](std::string_view r_method, std::span<const JavaValue> r_args) {
                                           if (r_method == "OnRequestUserAuthorizationCompleted") {
                                               MediaRecorder::OnRequestUserAuthorizationCompleted(Flag(r_args, 0));
                                           } else if (r_method == "OnRecordCompleted") {
                                               const bool success = Flag(r_args, 0);
                                               // Locking keeps the object alive through the call.
                                               // Once it is gone the report is still delivered, but
                                               // without the check against minDuration.
                                               if (auto self = parent.lock())
                                                   self->OnRecordCompleted(success, Name(r_args, 1));
                                               else
                                                   MediaRecorder::OnRecordCompleted(success, Name(r_args, 1));
                                           } else if (r_method == "OnPlayCompleted") {
                                               MediaRecorder::OnPlayCompleted(Flag(r_args, 0), Name(r_args, 1));
                                           }
                                           return JavaValue();
                                       }));
    // The descriptor must match the Java method: one listener object in, V for no result.
    g_plugIn.Call("SetOnListener", "(Lcom/corvan/game/MediaRecorder$OnListener;)V", {listener});
}

void MediaRecorderInter::Android::RequestUserAuthorization() { g_plugIn.Call("RequestUserAuthorization", "()V"); }

bool MediaRecorderInter::Android::StartRecord(const std::string& r_fullName) {
    const auto longest = static_cast<std::int32_t>(MediaRecorder::maxDuration() * 1000);
    const bool started = GAMEPLATFORM::PlugIn::Expect<bool>(
        g_plugIn.Call("StartRecord", "(Ljava/lang/String;I)Z", {r_fullName, longest}), "StartRecord");
    // A refused start leaves the earlier time untouched.
    if (started) {
        std::scoped_lock lock(m_mutex);
        m_startRecordTime = platform::clock::Current().Steady();
    }
    return started;
}

void MediaRecorderInter::Android::StopRecord() { g_plugIn.Call("StopRecord", "()V"); }

bool MediaRecorderInter::Android::StartPlay(const std::string& r_fullName) {
    return GAMEPLATFORM::PlugIn::Expect<bool>(g_plugIn.Call("StartPlay", "(Ljava/lang/String;)Z", {r_fullName}),
                                              "StartPlay");
}

void MediaRecorderInter::Android::StopPlay() { g_plugIn.Call("StopPlay", "()V"); }

// With minDuration 1, a recording accepted at 10.0 s and reported at 10.4 s lasted 0.4 s and is
// passed on as a failure with an empty name. A reported failure is not measured and keeps its
// name.
void MediaRecorderInter::Android::OnRecordCompleted(bool r_success, const std::string& r_fullName) {
    if (r_success) {
        std::optional<platform::clock::SteadyTime> started;
        {
            // Copied out so that the clock and MediaRecorder are called without the lock.
            std::scoped_lock lock(m_mutex);
            started = m_startRecordTime;
        }
        // With no known start the length counts as the largest double, so the success stands.
        const std::chrono::duration<double> lasted =
            started ? platform::clock::Current().Steady() - *started : std::chrono::duration<double>::max();
        // The comparison is strict: a recording of exactly minDuration passes.
        if (lasted.count() < MediaRecorder::minDuration()) {
            MediaRecorder::OnRecordCompleted(false, "");
            return;
        }
    }
    MediaRecorder::OnRecordCompleted(r_success, r_fullName);
}

std::shared_ptr<MediaRecorder::IPlatform> MediaRecorderInter::CreatePlatform() {
    return std::make_shared<MediaRecorderInter::Android>();
}

namespace {

// The key has to equal MediaRecorder::CLASS_NAME. PlatformRow ties the row to HasJavaSide, so it
// is available only in a run with a Java side.
const GAME::CallTableRow g_createPlatform =
    GAMEPLATFORM::PlatformRow<&MediaRecorderInter::CreatePlatform>("GAME.MediaRecorderInter");

}  // namespace
}  // namespace GAME
