// Call bindings of VORODE.Schedule: requests of interpreted code are the host scheduler's own,
// keyed by the managed owner's id; a delay that interpreted code awaits is the host scheduler's
// awaited delay, whose completion completes the managed awaiter.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/dispatch/GameThreadSingleton.h"
#include "core/schedule/Schedule.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/engine/Player.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptException.h"
#include "scripthost/SurfaceCallbacks.h"

namespace VORODE {
namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::MethodHandle;
using platform::clr::Value;

MethodHandle CompletedMethod(Domain& r_domain) {
    static const MethodHandle method = r_domain.FindMethod(r_domain.FindType("VORODE.Awaiter"), "Completed", 0);
    return method;
}

// Awaiter.Completed resumes the awaiting routine inline, so it must run on the main thread: the
// scheduler completes there, and any other thread's completion is posted there first.
void CompleteManaged(const ManagedRef& r_awaiter) {
    if (!platform::engine::IsMainThread()) {
        GameThreadSingleton::instance().RunOnMainThread([r_awaiter] { CompleteManaged(r_awaiter); });
        return;
    }
    Domain& domain = IL::ClrController::appDomain();
    auto completed = domain.Invoke(CompletedMethod(domain), Value(r_awaiter), {});
    if (!completed) throw IL::ScriptException(completed.error());
}

void CompleteWith(const std::shared_ptr<Awaiter>& r_host, ManagedRef r_awaiter) {
    // A delay that is already over (none, or a negative one) completed inside Delay, before a
    // continuation could be stored: complete the managed awaiter now, so an await goes straight on
    // instead of waiting for a completion that has happened.
    if (r_host->IsCompleted()) {
        CompleteManaged(r_awaiter);
        return;
    }
    r_host->OnCompleted([managed = std::move(r_awaiter)] { CompleteManaged(managed); });
}

void CompleteAfter(float r_delay, ManagedRef r_awaiter) {
    if (!r_awaiter) throw platform::clr::ManagedThrow::NullReference("Schedule.Delay: no awaiter");
    CompleteWith(Schedule::instance().Delay(r_delay), std::move(r_awaiter));
}

// The tokens that interpreted code holds, by the id its managed token carries. Held weakly: a token
// lives as long as its scheduler entry, and cancelling one whose delay has ended changes nothing.
// Main thread only, like the scheduler.
class TokenTable {
public:
    std::int64_t Add(std::shared_ptr<SchduleDelayToken> r_token) {
        // Tokens of delays that ended without a Cancel leave expired rows; sweeping them whenever
        // the table has doubled keeps it proportional to the tokens alive.
        if (m_tokens.size() >= 2 * m_sizeAfterSweep + 16) {
            std::erase_if(m_tokens, [](const auto& r_row) { return r_row.second.expired(); });
            m_sizeAfterSweep = m_tokens.size();
        }
        std::int64_t id = ++m_lastId;
        m_tokens.emplace(id, std::move(r_token));
        return id;
    }

    void Cancel(std::int64_t r_id) {
        auto found = m_tokens.find(r_id);
        if (found == m_tokens.end()) return;
        if (std::shared_ptr<SchduleDelayToken> token = found->second.lock()) token->Cancel();
        m_tokens.erase(found);
    }

private:
    std::unordered_map<std::int64_t, std::weak_ptr<SchduleDelayToken>> m_tokens;
    std::size_t m_sizeAfterSweep = 0;
    std::int64_t m_lastId = 0;
};

TokenTable& Tokens() {
    static TokenTable tokens;
    return tokens;
}

std::int64_t CompleteAfterWithToken(float r_delay, ManagedRef r_awaiter) {
    if (!r_awaiter) throw platform::clr::ManagedThrow::NullReference("Schedule.Delay: no awaiter");
    std::shared_ptr<SchduleDelayToken> token;
    std::shared_ptr<Awaiter> awaiter = Schedule::instance().Delay(r_delay, token);
    std::int64_t id = Tokens().Add(std::move(token));
    CompleteWith(awaiter, std::move(r_awaiter));
    return id;
}

void CancelToken(std::int64_t r_token) { Tokens().Cancel(r_token); }

using IL::SurfaceCallbacks;

void PutDelay(std::int64_t r_owner, float r_delay, ManagedRef r_callback, std::string r_tag) {
    Schedule::instance().DelayToDo(SurfaceCallbacks::OwnerOf(r_owner), r_delay,
                                   SurfaceCallbacks::ActionOf(std::move(r_callback)), r_tag);
}

void PutFrames(std::int64_t r_owner, std::int32_t r_count, ManagedRef r_callback, std::string r_tag) {
    Schedule::instance().DelayFrameRate(SurfaceCallbacks::OwnerOf(r_owner), r_count,
                                        SurfaceCallbacks::ActionOf(std::move(r_callback)), r_tag);
}

void StopByTag(std::int64_t r_owner, std::string r_tag) {
    Schedule::instance().StopScheduleByTag(SurfaceCallbacks::OwnerOf(r_owner), r_tag);
}

void CleanOwner(std::int64_t r_owner) { Schedule::instance().Clean(SurfaceCallbacks::OwnerOf(r_owner)); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_completeAfter{"VORODE.Schedule::CompleteAfter", BindInternalCall<&CompleteAfter>()};
const InternalCallRow g_completeAfterWithToken{"VORODE.Schedule::CompleteAfterWithToken",
                                               BindInternalCall<&CompleteAfterWithToken>()};
const InternalCallRow g_cancelToken{"VORODE.Schedule::CancelToken", BindInternalCall<&CancelToken>()};
const InternalCallRow g_putDelay{"VORODE.Schedule::PutDelay", BindInternalCall<&PutDelay>()};
const InternalCallRow g_putFrames{"VORODE.Schedule::PutFrames", BindInternalCall<&PutFrames>()};
const InternalCallRow g_stopByTag{"VORODE.Schedule::StopByTag", BindInternalCall<&StopByTag>()};
const InternalCallRow g_cleanOwner{"VORODE.Schedule::CleanOwner", BindInternalCall<&CleanOwner>()};

}  // namespace
}  // namespace VORODE
