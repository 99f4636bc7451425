#include "bridges/BranchIO.h"

#include <exception>
#include <mutex>

#include "core/calltable/InterClassHelper.h"
#include "core/util/Exception.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<IBranchIOPlatform> platform;
    std::shared_ptr<BranchIO::Listener> listener;
    std::optional<std::string> params;
};

State& Shared() {
    static State state;
    return state;
}

std::shared_ptr<IBranchIOPlatform> Platform() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.platform;
}

std::shared_ptr<BranchIO::Listener> CurrentListener() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.listener;
}

std::string Unsupported(std::string_view r_operation) {
    return "BranchIO." + std::string(r_operation) +
           " not support for platform : " + platform::device::Current().platformName();
}

}  // namespace

void BranchIO::Reset() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.platform.reset();
    state.listener.reset();
    state.params.reset();
}

void BranchIO::OnInitialize() {
    std::shared_ptr<IBranchIOPlatform> platform;
    if (auto answer = InterClassHelper::RunMethod(CLASS_NAME, "CreatePlatform"))
        platform = answer.result.Cast<IBranchIOPlatform>();
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        state.platform = platform;
    }
    if (platform) platform->SetListeners(&OnInitializeCallback, &OnCreateUrlCallback);
}

void BranchIO::SetListener(std::shared_ptr<Listener> r_listener) {
    std::optional<std::string> params;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        state.listener = r_listener;
        params = state.params;
    }
    if (r_listener && params) r_listener->OnInitFinished(params);
}

JsonTree::JsonNode BranchIO::Referring(std::string_view r_operation,
                                       std::optional<std::string> (IBranchIOPlatform::*r_read)()) {
    auto platform = Platform();
    if (!platform) {
        platform::log::Error(Unsupported(r_operation));
        return JsonTree::JsonNode::NewObject();
    }
    std::optional<std::string> text = ((*platform).*r_read)();
    if (!text || text->empty()) return JsonTree::JsonNode::NewObject();
    // The text comes from outside (the links that opened the app): one that is no JSON gives the
    // empty object rather than a failure in the game, and is not written to the log.
    try {
        JsonTree::JsonNode node = JsonTree::JsonNode::Parse(*text, JsonTree::TextPrivacy::Secret);
        if (!node.IsNone()) return node;
    } catch (const std::exception&) {
        platform::log::Error("BranchIO." + std::string(r_operation) + " : 插件返回的文本不是JSON (" +
                             std::to_string(text->size()) + " 个字符)");
    }
    return JsonTree::JsonNode::NewObject();
}

JsonTree::JsonNode BranchIO::GetFirstReferringParams() {
    return Referring("GetFirstReferringParams", &IBranchIOPlatform::GetFirstReferringParams);
}

JsonTree::JsonNode BranchIO::GetLatestReferringParams() {
    return Referring("GetLatestReferringParams", &IBranchIOPlatform::GetLatestReferringParams);
}

void BranchIO::CreateUrl(const std::string& r_identifier, const std::string& r_title, const std::string& r_description,
                         const std::string& r_imageUrl, const Params* r_params) {
    auto platform = Platform();
    if (!platform) {
        OnCreateUrlCallback(std::string(), Unsupported("CreateUrl"), NO_PLATFORM_ERROR);
        return;
    }
    std::string params;
    if (r_params != nullptr && !r_params->empty()) {
        JsonTree::JsonNode object = JsonTree::JsonNode::NewObject();
        for (const auto& [key, value] : *r_params) object.Set(key, JsonTree::JsonNode::Text(value));
        params = object.ToString();
    }
    platform->CreateUrl(r_identifier, r_title, r_description, r_imageUrl, params);
}

void BranchIO::OnInitializeCallback(const std::optional<std::string>& r_params) {
    std::shared_ptr<Listener> listener;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        state.params = r_params;
        listener = state.listener;
    }
    if (listener) listener->OnInitFinished(r_params);
}

void BranchIO::OnCreateUrlCallback(const std::string& r_url, const std::string& r_error, std::int32_t r_error_code) {
    if (auto listener = CurrentListener()) listener->OnCreateUrlComplete(r_url, r_error, r_error_code);
}

}  // namespace GAME
