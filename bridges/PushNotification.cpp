/*
 * Relays push tokens and messages to one listener and passes notification requests to a platform
 * object. Operations start at Platform(), which fetches that object once and remembers the result,
 * whereas OnToken and OnReceive use only the shared State. The mutex guards State's fields and is
 * released before a listener or platform method is called, so those may call back in.
 */
#include "bridges/PushNotification.h"

#include <cmath>
#include <exception>
#include <mutex>

#include "core/calltable/InterClassHelper.h"
#include "platform/device/Device.h"

namespace GAME {
namespace {

struct State {
    std::mutex mutex;
    // Tells "not asked yet" from "asked, and there is no platform", both of which leave platform
    // null.
    bool fetched = false;
    std::shared_ptr<NOTIFICATION::IPlatform> platform;
    // A failed fetch is remembered too and rethrown at each later use until Reset.
    std::exception_ptr error;
    std::optional<std::string> token;
    std::shared_ptr<PushNotification::IListener> lintener;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

std::shared_ptr<NOTIFICATION::IPlatform> PushNotification::Platform() {
    State& state = Shared();
    {
        std::scoped_lock lock(state.mutex);
        if (state.fetched) {
            if (state.error) std::rethrow_exception(state.error);
            return state.platform;
        }
    }
    // Fetched outside the lock: the row makes a platform object and may call back into the facade.
    std::shared_ptr<NOTIFICATION::IPlatform> platform;
    std::exception_ptr error;
    try {
        if (auto answer = InterClassHelper::RunMethod(CLASS_NAME, "CreatePlatform"))
            platform = answer.result.Cast<NOTIFICATION::IPlatform>();
    } catch (...) {
        error = std::current_exception();
    }
    std::scoped_lock lock(state.mutex);
    // Two threads may both have fetched. The first to get here stores its outcome; the second
    // drops its own and returns the stored one, so callers share a single object.
    if (!state.fetched) {
        state.fetched = true;
        state.platform = std::move(platform);
        state.error = error;
    }
    if (state.error) std::rethrow_exception(state.error);
    return state.platform;
}

void PushNotification::Reset() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.fetched = false;
    state.platform.reset();
    state.error = nullptr;
    state.token.reset();
    state.lintener.reset();
}

void PushNotification::OnInitialize() {
    if (auto platform = Platform()) platform->OnInitialize();
}

void PushNotification::SetLintener(std::shared_ptr<IListener> r_lintener) {
    // Fetched before anything is stored: if this throws, the previous listener stays.
    auto platform = Platform();
    std::optional<std::string> token;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        // Storing the listener and copying the token under one lock means a concurrent OnToken
        // either ran before, and its token is replayed below, or runs after and finds the new
        // listener.
        state.lintener = r_lintener;
        token = state.token;
    }
    if (!r_lintener) return;
    // The listener stays stored even though it is told there is no platform.
    if (!platform) {
        r_lintener->OnTokenRefresh(std::string(), NO_PLATFORM_ERROR,
                                   "PushNotification不支持平台" + platform::device::Current().platformName());
        return;
    }
    if (token) r_lintener->OnTokenRefresh(token, 0, std::string());
    std::optional<std::string> data = platform->GetData();
    if (!data || data->empty()) return;
    r_lintener->OnMessageReceive(platform->GetMessageType(), *data);
}

bool PushNotification::NotificationDelay(std::int32_t r_id, const std::string& r_title, const std::string& r_content,
                                         float r_delay, const JsonTree::JsonNode* r_params) {
    auto platform = Platform();
    if (!platform) return false;
    // A null pointer and a None node both become empty text.
    const std::string params = r_params != nullptr && !r_params->IsNone() ? r_params->ToString() : std::string();
    // NaN compares false with everything, so it needs its own test: NaN and 0 give 0.1, 5 stays 5.
    const float delay = std::isnan(r_delay) || r_delay < MIN_DELAY ? MIN_DELAY : r_delay;
    return platform->NotificationDelay(r_id, r_title, r_content, delay, params);
}

void PushNotification::StopNotificationDelay(std::int32_t r_id) {
    if (auto platform = Platform()) platform->StopNotificationDelay(r_id);
}

bool PushNotification::ContainsNotificationDelay(std::int32_t r_id) {
    auto platform = Platform();
    return platform && platform->ContainsNotificationDelay(r_id);
}

bool PushNotification::ContainsPermission() {
    auto platform = Platform();
    return platform && platform->ContainsPermission();
}

void PushNotification::OpenSettings() {
    if (auto platform = Platform()) platform->OpenSettings();
}

void PushNotification::OnToken(const std::optional<std::string>& r_token, std::int32_t r_error,
                               const std::string& r_exception) {
    std::shared_ptr<IListener> lintener;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        // Overwrites even with no token, so after such a report a later listener gets no replay.
        state.token = r_token;
        lintener = state.lintener;
    }
    if (lintener) lintener->OnTokenRefresh(r_token, r_error, r_exception);
}

bool PushNotification::OnReceive(const std::string& r_data, MessageType r_message_type) {
    std::shared_ptr<IListener> lintener;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        // The copied pointer keeps the listener alive if it is replaced during the call.
        lintener = state.lintener;
    }
    // Without a listener the message is not stored here, and the answer is false.
    return lintener ? lintener->OnMessageReceive(r_message_type, r_data) : false;
}

}  // namespace GAME
