/*
 * Drives the configuration reader through a scripted call table instead of a real one. Each table
 * answers one class and method name pair and reports a miss for the rest, so a test chooses
 * exactly what the reader receives. The table is process-wide state: it must be installed before
 * the configuration is asked for and cleared afterwards, or it leaks into later tests. Failures
 * are judged by the returned defaults together with the captured log lines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/services/NativeConfig.h"
#include "core/calltable/InterClassHelper.h"
#include "platform/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using core::Value;
using GAME::InterClassHelper;

// A table holding only "GAME.NativeConfig" / "IsTestMode", answering a scripted value, or
// throwing when there is none.
class TestModeTable final : public InterClassHelper::IAdaptor {
public:
    // An empty optional makes the row throw, while an optional holding Value() is a successful hit
    // that carries none. The two cases are kept apart on purpose.
    explicit TestModeTable(std::optional<Value> r_answer) : m_answer(std::move(r_answer)) {}
    InterClassHelper::Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                                       const Value& r_instance, std::span<const Value> r_params) override {
        // These checks come before the name test, so they cover every call reaching this table:
        // the lookup must pass no instance and no parameters.
        EXPECT_TRUE(r_instance.IsNone());
        EXPECT_TRUE(r_params.empty());
        if (r_class_name != "GAME.NativeConfig" || r_method_name != "IsTestMode") return {};
        if (!m_answer) throw std::runtime_error("no build values");
        return {true, *m_answer};
    }

private:
    std::optional<Value> m_answer;
};

// The answer has to be a real boolean. Values that merely look true, such as the integer 1 or the
// text "True", count as false, and a throwing row must end as false rather than escape to the
// caller.
TEST(NativeConfigTest, IsTestModeIsTrueOnlyForABooleanTrueAnswer) {
    platform::log::CaptureSink log;
    struct Case {
        const char* name;
        std::shared_ptr<InterClassHelper::IAdaptor> table;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no table", nullptr, false},
        {"boolean true", std::make_shared<TestModeTable>(Value(true)), true},
        {"boolean false", std::make_shared<TestModeTable>(Value(false)), false},
        {"boxed int 1", std::make_shared<TestModeTable>(Value(std::int32_t{1})), false},
        {"text \"True\"", std::make_shared<TestModeTable>(Value("True")), false},
        {"hit with none", std::make_shared<TestModeTable>(Value()), false},
        {"failing row", std::make_shared<TestModeTable>(std::nullopt), false},
    };
    for (const auto& c : cases) {
        // Only the table changes between cases and nothing else is reset, so each result must
        // follow the table installed now, not an earlier answer.
        InterClassHelper::SetAdaptor(c.table);
        EXPECT_EQ(GAME::NativeConfig::IsTestMode(), c.expected) << c.name;
    }
    InterClassHelper::SetAdaptor(nullptr);
}

}  // namespace

namespace {

// A table answering "GAME.NativeConfig" / "GetValue" with a scripted text.
class ConfigTable final : public InterClassHelper::IAdaptor {
public:
    explicit ConfigTable(std::string r_json) : m_json(std::move(r_json)) {}
    InterClassHelper::Result RunMethod(std::string_view r_class_name, std::string_view r_method_name, const Value&,
                                       std::span<const Value>) override {
        if (r_class_name != "GAME.NativeConfig" || r_method_name != "GetValue") return {};
        return {true, Value(m_json)};
    }

private:
    std::string m_json;
};

class NativeConfigLoadTest : public testsupport::EngineTest {
protected:
    // Runs before the base fixture is torn down, so the scripted table is gone by then.
    ~NativeConfigLoadTest() override { InterClassHelper::SetAdaptor(nullptr); }
    // Order matters: the table goes in first, then the old instance is destroyed, so that
    // instance() builds a new one from this text. Passing nullopt installs no table at all.
    GAME::NativeConfig& Load(std::optional<std::string> r_json) {
        InterClassHelper::SetAdaptor(r_json ? std::make_shared<ConfigTable>(*r_json) : nullptr);
        GAME::NativeConfig::DestroySelf();
        return GAME::NativeConfig::instance();
    }
};

// The word is lowercased and followed by the digits gathered from the whole prefix, skipping other
// characters: "abc12x3" gives 123. With no digits, or with more than a 32-bit integer holds as in
// "12345678901", the number is 1.
TEST(NativeConfigVersionTypeTest, TheNumberComesFromThePrefixDigits) {
    struct Case {
        const char* word;
        const char* prefix;
        const char* expected;
    };
    const Case cases[] = {{"Release", "abc12x3", "release123"}, {"Release", "", "release1"},
                          {"Release", "abc", "release1"},       {"beta", "x007", "beta7"},
                          {"Beta", "12345678901", "beta1"},     {"", "9", "9"}};
    for (const auto& c : cases)
        EXPECT_EQ(GAME::NativeConfig::VersionTypeOf(c.word, c.prefix), c.expected) << c.word << " / " << c.prefix;
}

// The unknown key "other" must be ignored silently, and "Release" with "rel2" must combine into
// "release2".
TEST_F(NativeConfigLoadTest, TheRecordReadsItsKeysAndKeepsDefaultsForMissingOnes) {
    auto& config = Load(R"({"m_seedUrl":"https://seed/","m_secret":"seed-key","m_version_android":"12",)"
                        R"("m_apkBuildNumber_android":7,"m_versionType":"Release","m_prefix":"rel2","other":1})");
    EXPECT_TRUE(config.loaded());
    EXPECT_EQ(config.seedUrl(), "https://seed/");
    EXPECT_EQ(config.secret(), "seed-key");
    EXPECT_EQ(config.version(), 12) << "a quoted number reads as the number";
    EXPECT_EQ(config.apkBuildNumber(), 7);
    EXPECT_TRUE(config.usePdb()) << "a missing m_usePdb keeps its default";
    EXPECT_EQ(config.versionType(), "release2");
    EXPECT_TRUE(log().Lines().empty());
}

// The version type stays empty here because the load failed. A load that succeeds without any keys
// gives "1" instead, as the next test shows.
TEST_F(NativeConfigLoadTest, NoConfigurationLeavesTheDefaultsAndOneErrorLine) {
    auto& config = Load(std::nullopt);
    EXPECT_FALSE(config.loaded());
    EXPECT_EQ(config.seedUrl(), "");
    EXPECT_EQ(config.versionType(), "");
    EXPECT_EQ(config.version(), 0);
    EXPECT_TRUE(config.usePdb());
    auto errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("初始化NativeConfig失败 , ex = ")) << errors[0];
    EXPECT_NE(errors[0].find("the setting build_values names "), std::string::npos) << "what to give: " << errors[0];
}

// The extra closing brace after the object is what breaks the parse. The secret sits in the valid
// part, so it would show up if the message quoted its input.
TEST_F(NativeConfigLoadTest, AnUnreadableTextIsReportedWithoutTheText) {
    // A parse failure ends the read with an exception whose message hides the text.
    Load(R"({"m_secret":"do-not-log-me"}})");
    auto errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("初始化NativeConfig失败 , ex = ")) << errors[0];
    EXPECT_EQ(errors[0].find("do-not-log-me"), std::string::npos) << errors[0];

    // A text that parses but holds no members reads as a record of defaults.
    log().Clear();
    auto& config = Load(R"(["do-not-log-me"])");
    EXPECT_TRUE(config.loaded());
    EXPECT_EQ(config.versionType(), "1");
    EXPECT_TRUE(log().Lines().empty());
}

}  // namespace
