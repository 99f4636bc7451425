// Call bindings of GAME.MediaRecorder. The completion actions reach the host as delegates and are
// called on the plug-in's thread, attached to the managed runtime first; what they throw is logged
// there. The permission task completes on the main thread.
#include <exception>
#include <memory>
#include <string>
#include <tuple>

#include "bridges/ManagedFailure.h"
#include "bridges/MediaRecorder.h"
#include "core/util/Exception.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/Runtime.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;
using RecordShape = IL::Action<IL::words::Text>;
using PlayShape = IL::Action<IL::words::Bool>;

// The action wrapped for the plug-in's thread.
template <class Shape, class... A>
auto OnAnyThread(const char* r_what, ManagedRef r_action) {
    // The closure owns the wrapped delegate but keeps r_what as a bare pointer, so pass a string
    // literal or other text that outlives the returned action.
    return [what = r_what,
            action = IL::WrapDelegate<Shape>(IL::ClrController::appDomain(), std::move(r_action))](const A&... r_args) {
        // Attaching is repeated at each call, because nothing here fixes which thread the report
        // will come on. It has to precede the delegate, which enters managed code.
        platform::clr::Runtime::OnThreadStart();
        try {
            action(r_args...);
        } catch (...) {
            // The action returns void, so after a failure the caller sees an ordinary return and
            // only the log tells the difference.
            platform::log::Error(std::string(what) + " failed: " + core::ExceptionReport(std::current_exception()));
        }
    };
}

// A null delegate leaves the std::function empty instead of wrapping null, so the receiver can
// test it before calling.
void SetRecordCompleted(ManagedRef r_action) {
    MediaRecorder::RecordCompleted action;
    if (r_action)
        action = OnAnyThread<RecordShape, std::string>("MediaRecorder.OnRecordCompleted", std::move(r_action));
    // The single function argument selects the overload that registers an action; the one taking a
    // bool and a name is the report path.
    MediaRecorder::OnRecordCompleted(std::move(action));
}

// Mirrors SetRecordCompleted, but the play action is given only the success flag, so the host's
// delegate never learns the file name.
void SetPlayCompleted(ManagedRef r_action) {
    MediaRecorder::PlayCompleted action;
    if (r_action) action = OnAnyThread<PlayShape, bool>("MediaRecorder.OnPlayCompleted", std::move(r_action));
    MediaRecorder::OnPlayCompleted(std::move(action));
}

void ClearAllListeners() { MediaRecorder::ClearAllListeners(); }

void Authorize(ManagedRef r_done) {
    // The lambda packs the task's bool into a one-element tuple to match the delegate's single
    // Bool parameter: a granted request becomes (true).
    IL::ManagedTask::Hand<IL::Action<IL::words::Bool>>(
        GAMEPLATFORM::ForManaged(MediaRecorder::RequestUserAuthorization), std::move(r_done),
        [](bool r_granted) { return std::make_tuple(r_granted); });
}

// The path and duration accessors call MediaRecorder directly, while the operations after them go
// through ForManaged.
std::string GetPath() { return MediaRecorder::path(); }
float GetMaxDuration() { return MediaRecorder::maxDuration(); }
void SetMaxDuration(float r_seconds) { MediaRecorder::SetMaxDuration(r_seconds); }
float GetMinDuration() { return MediaRecorder::minDuration(); }
void SetMinDuration(float r_seconds) { MediaRecorder::SetMinDuration(r_seconds); }
void ClearAllFIles() { GAMEPLATFORM::ForManaged(MediaRecorder::ClearAllFIles); }
void StartRecord(std::string r_fileName) {
    // The lambda borrows r_fileName, which lives only until this function returns, so it must run
    // within the call and not be kept. StartPlay relies on the same.
    GAMEPLATFORM::ForManaged([&] { MediaRecorder::StartRecord(r_fileName); });
}
void StopRecord() { GAMEPLATFORM::ForManaged(MediaRecorder::StopRecord); }
void StartPlay(std::string r_fullName) {
    GAMEPLATFORM::ForManaged([&] { MediaRecorder::StartPlay(r_fullName); });
}
void StopPlay() { GAMEPLATFORM::ForManaged(MediaRecorder::StopPlay); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

// Each key is the managed type and method joined by "::" and must match the managed declaration
// exactly, including the spelling ClearAllFIles. The binding is built from the function's own
// type, so changing a parameter above also changes what the managed side has to declare.
const InternalCallRow g_rows[] = {
    {"GAME.MediaRecorder::SetRecordCompleted", BindInternalCall<&SetRecordCompleted>()},
    {"GAME.MediaRecorder::SetPlayCompleted", BindInternalCall<&SetPlayCompleted>()},
    {"GAME.MediaRecorder::ClearAllListeners", BindInternalCall<&ClearAllListeners>()},
    {"GAME.MediaRecorder::Authorize", BindInternalCall<&Authorize>()},
    {"GAME.MediaRecorder::GetPath", BindInternalCall<&GetPath>()},
    {"GAME.MediaRecorder::GetMaxDuration", BindInternalCall<&GetMaxDuration>()},
    {"GAME.MediaRecorder::SetMaxDuration", BindInternalCall<&SetMaxDuration>()},
    {"GAME.MediaRecorder::GetMinDuration", BindInternalCall<&GetMinDuration>()},
    {"GAME.MediaRecorder::SetMinDuration", BindInternalCall<&SetMinDuration>()},
    {"GAME.MediaRecorder::ClearAllFIles", BindInternalCall<&ClearAllFIles>()},
    {"GAME.MediaRecorder::StartRecord", BindInternalCall<&StartRecord>()},
    {"GAME.MediaRecorder::StopRecord", BindInternalCall<&StopRecord>()},
    {"GAME.MediaRecorder::StartPlay", BindInternalCall<&StartPlay>()},
    {"GAME.MediaRecorder::StopPlay", BindInternalCall<&StopPlay>()},
};

}  // namespace
}  // namespace GAME
