#include "bridges/LocationMgr.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <mutex>
#include <vector>

#include "bridges/WaitingList.h"
#include "core/calltable/InterClassHelper.h"
#include "core/json/JsonNode.h"
#include "core/schedule/Schedule.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

using AltitudeRef = std::shared_ptr<const LocationMgr::Altitude>;

struct State {
    std::mutex mutex;
    std::shared_ptr<LocationMgr::IPlatform> platform;
    GAMEPLATFORM::WaitingList<bool> authorizations;
    std::vector<core::TaskCompletionSource<AltitudeRef>> altitudes;
    // The position batch under way; an answer or a time-out of an earlier batch finds another
    // number and completes nothing.
    std::uint64_t batch = 0;
    float timeOut = 3.0f;
};

State& Shared() {
    static State state;
    return state;
}

const char g_timeOutGo = 0;  // the owner of the time-out registrations

std::shared_ptr<LocationMgr::IPlatform> Platform() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.platform;
}

template <class T, class V>
void CompleteAll(std::vector<core::TaskCompletionSource<T>>& r_sources, const V& r_value) {
    for (const auto& source : r_sources) source.TrySetResult(r_value);
}

bool ReadBool(const JsonTree::JsonNode& r_node) {
    const std::string text = r_node.Value();
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False" || text.empty()) return false;
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        throw core::Exception("\"" + text + "\" is no truth value");
    return number != 0;
}

// A missing member reads as 0, as the node reader reads it.
double ReadNumber(const JsonTree::JsonNode* r_node) {
    if (r_node == nullptr || r_node->IsNone()) return 0;
    const std::string text = r_node->Value();
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw core::Exception("\"" + text + "\" is no number");
    return number;
}

}  // namespace

void LocationMgr::Reset() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.platform.reset();
    state.authorizations.Reset();
    state.altitudes.clear();
    state.timeOut = 3.0f;
}

float LocationMgr::timeOutAltitude() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.timeOut;
}

void LocationMgr::SetTimeOutAltitude(float r_seconds) {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.timeOut = r_seconds;
}

void LocationMgr::SetPlatform(std::shared_ptr<IPlatform> r_platform) {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.platform = std::move(r_platform);
}

void LocationMgr::OnInitialize() {
    InterClassHelper::RunMethod(CLASS_NAME, "OnInitializePlatform");
    if (auto platform = Platform()) platform->OnInitialize();
}

bool LocationMgr::HasLocationPermissions() {
    auto platform = Platform();
    return platform && platform->HasLocationPermissions();
}

bool LocationMgr::IsSystemLocationOpened() {
    auto platform = Platform();
    return platform && platform->IsSystemLocationOpened();
}

void LocationMgr::OpenSystemLocationSettings() {
    if (auto platform = Platform()) platform->OpenSystemLocationSettings();
}

core::Task<bool> LocationMgr::ShowLocationAuthorizationDialog() {
    auto platform = Platform();
    if (!platform) return core::Task<bool>::FromResult(false);
    auto joined = Shared().authorizations.Join();
    if (joined.first) {
        try {
            platform->ShowLocationAuthorizationDialog();
        } catch (...) {
            // No dialog was asked for: the batch would wait for an answer that never comes.
            Shared().authorizations.CompleteAll(false);
            throw;
        }
    }
    return joined.source.task();
}

void LocationMgr::OnShowLocationAuthorizationDialogCompleted(bool r_result) {
    Shared().authorizations.CompleteAll(r_result);
}

core::Task<AltitudeRef> LocationMgr::GetAltitude() {
    auto platform = Platform();
    if (!platform) return core::Task<AltitudeRef>::FromResult(std::make_shared<const Altitude>());
    core::TaskCompletionSource<AltitudeRef> mine;
    bool first;
    std::uint64_t batch = 0;
    float timeOut = 0;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        state.altitudes.push_back(mine);
        first = state.altitudes.size() == 1;
        if (first) batch = ++state.batch;
        timeOut = state.timeOut;
    }
    if (!first) return mine.task();
    try {
        platform->GetAltitude();
    } catch (...) {
        std::vector<core::TaskCompletionSource<AltitudeRef>> waiting;
        {
            State& state = Shared();
            std::scoped_lock lock(state.mutex);
            if (state.batch == batch) waiting.swap(state.altitudes);
        }
        CompleteAll(waiting, std::make_shared<const Altitude>());
        throw;
    }
    // Untagged: a tagged entry of an earlier batch answered off the main thread would still hold
    // the owner's tag and this batch's registration would be ignored, leaving it without a time-out.
    // A stale entry that still fires finds its batch gone.
    VORODE::Schedule::instance().Clean(&g_timeOutGo);
    if (timeOut > 0)
        VORODE::Schedule::instance().DelayToDo(&g_timeOutGo, timeOut, [batch] { Complete(std::nullopt, &batch); });
    return mine.task();
}

std::uint64_t LocationMgr::CurrentBatch() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.batch;
}

void LocationMgr::OnGetAltitudeCompleted(const std::optional<std::string>& r_json) { Complete(r_json, nullptr); }

void LocationMgr::OnGetAltitudeCompleted(const std::optional<std::string>& r_json, std::uint64_t r_batch) {
    Complete(r_json, &r_batch);
}

// An answer or a time-out. Tied to a batch (r_batch), it completes only that batch's requests;
// untied, whatever waits.
void LocationMgr::Complete(const std::optional<std::string>& r_json, const std::uint64_t* r_batch) {
    std::vector<core::TaskCompletionSource<AltitudeRef>> waiting;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        if (r_batch != nullptr && *r_batch != state.batch) return;
        waiting.swap(state.altitudes);
        ++state.batch;
    }
    // The time-out lives in the main-thread scheduler: the main thread cancels it; an answer on the
    // plug-in's thread leaves it to find its batch gone.
    if (core::detail::OnMainThread()) VORODE::Schedule::instance().Clean(&g_timeOutGo);
    if (waiting.empty()) return;
    CompleteAll(waiting, std::make_shared<const Altitude>(Read(r_json)));
}

LocationMgr::Altitude LocationMgr::Read(const std::optional<std::string>& r_json) {
    Altitude altitude;
    try {
        const std::string text = r_json && !r_json->empty() ? *r_json : std::string("{}");
        JsonTree::JsonNode node = JsonTree::JsonNode::Parse(text);
        const JsonTree::JsonNode* success = node.IsObject() ? node.Find("success") : nullptr;
        if (success == nullptr) return altitude;
        altitude.success = ReadBool(*success);
        if (altitude.success) {
            altitude.latitude = ReadNumber(node.Find("latitude"));
            altitude.longitude = ReadNumber(node.Find("longitude"));
        }
    } catch (...) {
        platform::log::Error(core::ExceptionReport(std::current_exception()));
        altitude.success = false;
    }
    return altitude;
}

}  // namespace GAME
