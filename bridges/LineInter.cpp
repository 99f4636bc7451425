#include "bridges/LineInter.h"

#include <mutex>
#include <span>
#include <utility>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/PlugIn.h"
#include "bridges/ProxyEntry.h"
#include "bridges/ReplacingSlot.h"
#include "bridges/StoredClientId.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/json/JsonNode.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

using platform::java::JavaValue;
using Result = Line::LoginResult;

struct State {
    std::mutex mutex;
    std::string channelID;  // "" until read
    bool armed = false;     // a time-out was asked for and not yet cancelled or run
    GAMEPLATFORM::ReplacingSlot<Result> login;
    GAMEPLATFORM::ReplacingSlot<Result> autoLogin;
};

State& Shared() {
    static State state;
    return state;
}

Result Replaced() { return Result(LineInter::REPLACED, "被新的登录请求取代"); }

std::string ChannelId() {
    State& state = Shared();
    {
        std::scoped_lock lock(state.mutex);
        if (!state.channelID.empty()) return state.channelID;
    }
    std::string id = GAMEPLATFORM::StoredClientId::Read(&IAutoScripts::GetLEID);
    std::scoped_lock lock(state.mutex);
    state.channelID = id;
    return id;
}

std::optional<std::string> TextArg(std::span<const JavaValue> r_args) {
    return r_args.empty() ? std::nullopt : GAMEPLATFORM::PlugIn::OptionalText(r_args[0], "the answer");
}

void Call(std::string_view r_method, const std::string& r_channel) {
    auto listener = GAMEPLATFORM::AndroidActivity::Bridge().NewProxy(
        LineInter::LISTENER,
        GAMEPLATFORM::ProxyEntry::Make("LineInter.OnListener",
                                       [](std::string_view r_called, std::span<const JavaValue> r_args) {
                                           if (r_called == "onLoginCompleted")
                                               LineInter::OnLoginCompleted(TextArg(r_args));
                                           else if (r_called == "onAutoLoginCompleted")
                                               LineInter::OnAutoLoginCompleted(TextArg(r_args));
                                           return JavaValue();
                                       }));
    const JavaValue args[] = {r_channel, listener};
    GAMEPLATFORM::AndroidActivity::Bridge().CallStatic(LineInter::JAVA_CLASS, r_method,
                                                       "(Ljava/lang/String;Lcom/corvan/game/Line$OnListener;)V", args);
}

// Cancels the time-out, when one was armed (a run without time-outs never needs the delayed-call
// service).
void CancelTimeOut() {
    State& state = Shared();
    {
        std::scoped_lock lock(state.mutex);
        if (!std::exchange(state.armed, false)) return;
    }
    VORODE::GameThreadSingleton::instance().CancelDelayToDo(nullptr, LineInter::TAR_TIME_OUT);
}

Result FromAnswer(const std::optional<std::string>& r_json) { return Result::FromJson(r_json.value_or(std::string())); }

}  // namespace

void LineInter::Reset() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.channelID.clear();
    state.armed = false;
    state.login.Reset();
    state.autoLogin.Reset();
}

core::Task<Result> LineInter::Login() {
    State& state = Shared();
    auto mine = state.login.Store(Replaced());
    try {
        Call("Login", ChannelId());
    } catch (...) {
        state.login.GiveBack(mine, Replaced());
        throw;
    }
    return mine.task();
}

core::Task<Result> LineInter::AutoLogin() {
    State& state = Shared();
    const std::string channel = ChannelId();  // a failure here leaves the slot as it was
    auto mine = state.autoLogin.Store(Replaced());
    const float timeOut = Line::autoLoginTimeOut();
    // A time-out still pending for an earlier auto-login keeps its tag, so this one is not armed
    // again: the earlier time-out then answers this request.
    if (timeOut > 0) {
        VORODE::GameThreadSingleton::instance().DelayToDo(
            nullptr, timeOut, [] { OnAutoLoginTimeOut(); }, TAR_TIME_OUT);
        std::scoped_lock lock(state.mutex);
        state.armed = true;
    }
    try {
        Call("AutoLogin", channel);
    } catch (...) {
        // No answer will come: a time-out left armed would later answer an unrelated auto-login.
        CancelTimeOut();
        state.autoLogin.GiveBack(mine, Replaced());
        throw;
    }
    return mine.task();
}

void LineInter::OnLoginCompleted(const std::optional<std::string>& r_json) {
    if (auto source = Shared().login.Take(true)) source->TrySetResult(FromAnswer(r_json));
}

void LineInter::OnAutoLoginCompleted(const std::optional<std::string>& r_json) {
    auto source = Shared().autoLogin.Take(true);
    platform::log::Info("line自动登录回调 = " + Shown(r_json) + " - " + (source ? "True" : "False"));
    // The waiting request is answered before the time-out is cancelled: a failing cancel on the
    // plug-in's thread must not leave it waiting for ever.
    if (source) source->TrySetResult(FromAnswer(r_json));
    CancelTimeOut();
}

void LineInter::OnAutoLoginTimeOut() {
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        state.armed = false;
    }
    platform::log::Info("line自动登录超时");
    VORODE::GameThreadSingleton::instance().RunOnMainThread([] {
        JsonTree::JsonNode answer = JsonTree::JsonNode::NewObject();
        answer.Set("errorCode", JsonTree::JsonNode::Number(static_cast<std::int64_t>(AUTO_LOGIN_TIME_OUT)));
        answer.Set("errorMessage", JsonTree::JsonNode::Text("自动登录超时"));
        OnAutoLoginCompleted(answer.ToString());
    });
}

std::string LineInter::Shown(const std::optional<std::string>& r_json) {
    if (!r_json || r_json->empty()) return "";
    try {
        JsonTree::JsonNode node = JsonTree::JsonNode::Parse(*r_json, JsonTree::TextPrivacy::Secret);
        if (node.IsObject()) {
            if (node.Find("accessToken") != nullptr) node.Set("accessToken", JsonTree::JsonNode::Text(""));
            return node.ToString();
        }
    } catch (...) {
    }
    return JsonTree::Shown(*r_json, JsonTree::TextPrivacy::Secret);
}

namespace {

template <class F>
const CallTableRow Row(const char* r_method, F r_call) {
    return CallTableRow(
        "GAME.LineInter", r_method,
        [r_call](const core::Value&, std::span<const core::Value>) {
            return core::Value(std::make_shared<core::Task<Result>>(r_call()));
        },
        &GAMEPLATFORM::HasJavaSide);
}

const CallTableRow g_login = Row("Login", &LineInter::Login);
const CallTableRow g_autoLogin = Row("AutoLogin", &LineInter::AutoLogin);

}  // namespace
}  // namespace GAME
