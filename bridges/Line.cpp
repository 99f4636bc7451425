#include "bridges/Line.h"

#include <charconv>
#include <exception>
#include <memory>
#include <mutex>

#include "bridges/FacadeCall.h"
#include "core/json/JsonNode.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

std::mutex g_mutex;
float g_autoLoginTimeOut = 10.0f;

core::Task<Line::LoginResult> Run(std::string_view r_method) {
    return GAMEPLATFORM::FacadeCall::Run<Line::LoginResult>(Line::CLASS_NAME, r_method, {}, [r_method] {
        return core::Task<Line::LoginResult>::FromResult(
            Line::LoginResult(Line::METHOD_NO_FOUND, "找不到函数: GAME.LineInter." + std::string(r_method)));
    });
}

// The plug-in's codes come as numbers or as quoted numbers (the host's own writer quotes them).
std::int32_t Code(const JsonTree::JsonNode& r_node) {
    const std::string text = r_node.Value();
    std::int32_t code = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw core::Exception("\"errorCode\" is no integer");
    return code;
}

}  // namespace

float Line::autoLoginTimeOut() {
    std::scoped_lock lock(g_mutex);
    return g_autoLoginTimeOut;
}

void Line::SetAutoLoginTimeOut(float r_seconds) {
    std::scoped_lock lock(g_mutex);
    g_autoLoginTimeOut = r_seconds;
}

core::Task<Line::LoginResult> Line::Login() { return Run("Login"); }
core::Task<Line::LoginResult> Line::AutoLogin() { return Run("AutoLogin"); }

Line::LoginResult Line::LoginResult::FromJson(std::string_view r_json) {
    LoginResult result;
    try {
        // The text carries the access token: a parse failure's message names only its length.
        const JsonTree::JsonNode node = JsonTree::JsonNode::Parse(r_json, JsonTree::TextPrivacy::Secret);
        if (!node.IsObject()) throw core::Exception("the answer is no JSON object");
        if (const JsonTree::JsonNode* code = node.Find("errorCode")) result.errorCode = Code(*code);
        auto text = [&](const char* r_name, std::string& r_into) {
            if (const JsonTree::JsonNode* member = node.Find(r_name)) r_into = member->Value();
        };
        text("errorMessage", result.errorMessage);
        text("accessToken", result.accessToken);
        text("userID", result.userID);
        text("displayName", result.displayName);
        text("pictureUrl", result.pictureUrl);
        text("statusMessage", result.statusMessage);
    } catch (const std::exception& e) {
        // An answer that can't be read is no successful login.
        platform::log::Error(std::string("line登录失败, json转换失败 : ") + e.what());
        return LoginResult(JSON_PARSE, e.what());
    }
    return result;
}

std::string Line::LoginResult::ToString() const {
    return "errorCode=" + std::to_string(errorCode) + ",errorMessage=" + errorMessage +
           ",accessToken=" + ",userID=" + userID + ",displayName=" + displayName + ",pictureUrl=" + pictureUrl +
           ",statusMessage=" + statusMessage;
}

}  // namespace GAME
