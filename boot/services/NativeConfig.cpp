#include "boot/services/NativeConfig.h"

#include <cctype>
#include <charconv>
#include <exception>

#include "boot/services/AutoScripts.h"
#include "core/calltable/InterClassHelper.h"
#include "core/json/JsonConvert.h"
#include "core/util/Exception.h"
#include "core/util/NullReferenceException.h"
#include "core/util/PathController.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

// The storage paths name the app by the build's version type when the platform gives no package
// identifier.
const bool g_versionTypeForPaths =
    (VORODE::PathController::SetVersionTypeSource([] { return NativeConfig::instance().versionType(); }), true);

}  // namespace

bool NativeConfig::IsTestMode() {
    InterClassHelper::Result answer = InterClassHelper::RunMethod(kTableKey, "IsTestMode");
    const bool* flag = answer.result.TryGet<bool>();
    return answer.hit && flag != nullptr && *flag;
}

std::string NativeConfig::VersionTypeOf(std::string_view r_versionTypeWord, std::string_view r_prefix) {
    std::string digits;
    for (char c : r_prefix)
        if (c >= '0' && c <= '9') digits += c;
    std::int32_t number = 1;
    if (!digits.empty()) {
        std::int32_t parsed = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
        if (error == std::errc() && end == digits.data() + digits.size()) number = parsed;
    }
    std::string text;
    for (char c : r_versionTypeWord) text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text + std::to_string(number);
}

void NativeConfig::OnInit() {
    Singleton::OnInit();
    try {
        InterClassHelper::Result answer = InterClassHelper::RunMethod(kTableKey, "GetValue");
        const std::string* text = answer.hit ? answer.result.TryText() : nullptr;
        if (text != nullptr && !text->empty()) {
            // The text holds the seed key: a failure to read it must not put it in the log.
            if (auto record = JsonTree::JsonConvert::FromJson<Data>(*text, JsonTree::TextPrivacy::Secret)) {
                m_data = std::move(*record);
                m_loaded = true;
            } else {
                platform::log::Error("json转换成NativeConfig失败");
            }
        }
        if (text == nullptr || text->empty())
            // Said with the file it looks for, so a run that lacks it knows what to give.
            throw core::NullReferenceException("no build configuration is stored (the setting build_values names " +
                                               AutoScripts::FilePath() + ")");
        if (!m_loaded) throw core::NullReferenceException("the build configuration could not be read");
        m_versionType = VersionTypeOf(m_data.m_versionType, m_data.m_prefix);
    } catch (...) {
        platform::log::Error("初始化NativeConfig失败 , ex = " + core::ExceptionMessage(std::current_exception()));
    }
}

}  // namespace GAME
