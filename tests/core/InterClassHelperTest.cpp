#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/calltable/ClassRegistrar.h"
#include "core/calltable/ClassRegistry.h"
#include "core/calltable/InterClassHelper.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace {

using core::Value;
using GAME::InterClassHelper;

// A table whose rows the test writes; it records every call it receives.
class ScriptedTable final : public InterClassHelper::IAdaptor {
public:
    using Row = std::function<InterClassHelper::Result(const Value&, std::span<const Value>)>;
    std::map<std::pair<std::string, std::string>, Row> rows;
    int calls = 0;

    InterClassHelper::Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                                       const Value& r_instance, std::span<const Value> r_params) override {
        ++calls;
        auto found = rows.find({std::string(r_class_name), std::string(r_method_name)});
        if (found == rows.end()) return {};
        return found->second(r_instance, r_params);
    }
};

class InterClassHelperTest : public ::testing::Test {
protected:
    InterClassHelperTest() { InterClassHelper::SetAdaptor(nullptr); }
    ~InterClassHelperTest() override { InterClassHelper::SetAdaptor(nullptr); }
    platform::log::CaptureSink log;
};

TEST_F(InterClassHelperTest, WithNoTableEveryCallIsASilentMiss) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(3);
    std::vector<InterClassHelper::Result> answers = {
        InterClassHelper::RunMethod("IL.ClrController", "Load", {}, {Value(bytes), Value()}),
        InterClassHelper::RunMethod("VORODE.Encrypter", "IsDecrypt"),
        InterClassHelper::RunMethod("GAME.SecretInter", "ByteToString", Value(bytes)),
        InterClassHelper::RunMethod("", ""),
    };
    for (const auto& answer : answers) {
        EXPECT_FALSE(answer.hit);
        EXPECT_TRUE(answer.result.IsNone());
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InterClassHelperTest, AThrowingRowIsAMissWithExactlyTwoErrorLinesAndItsEffectsStay) {
    auto table = std::make_shared<ScriptedTable>();
    int effects = 0;
    table->rows[{"VORODE.Encrypter", "Decrypt"}] = [&](const Value&,
                                                       std::span<const Value> r_params) -> InterClassHelper::Result {
        ++effects;
        (void)r_params[1].CastText();
        throw core::Exception("Index was outside the bounds of the array.");
    };
    InterClassHelper::SetAdaptor(table);

    auto answer = InterClassHelper::RunMethod("VORODE.Encrypter", "Decrypt", {}, {Value(), Value("key")});
    EXPECT_FALSE(answer.hit);
    EXPECT_TRUE(answer.result.IsNone());
    EXPECT_EQ(effects, 1);

    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, platform::log::Level::Error);
    EXPECT_EQ(lines[0].text, "VORODE.Encrypter.Decrypt throw exception : \n");
    EXPECT_EQ(lines[1].level, platform::log::Level::Error);
    EXPECT_EQ(lines[1].text.rfind("System.Exception: Index was outside the bounds of the array.\n", 0), 0u)
        << lines[1].text;
    EXPECT_NE(lines[1].text.find("  at "), std::string::npos) << "the report carries the stack trace";
}

TEST_F(InterClassHelperTest, AnyThrownTypeIsCaughtAndReported) {
    auto table = std::make_shared<ScriptedTable>();
    table->rows[{"A", "std"}] = [](const Value&, std::span<const Value>) -> InterClassHelper::Result {
        throw std::out_of_range("vector::at");
    };
    table->rows[{"A", "other"}] = [](const Value&, std::span<const Value>) -> InterClassHelper::Result { throw 7; };
    InterClassHelper::SetAdaptor(table);

    EXPECT_FALSE(InterClassHelper::RunMethod("A", "std").hit);
    EXPECT_FALSE(InterClassHelper::RunMethod("A", "other").hit);
    auto texts = log.Texts(platform::log::Level::Error);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "A.std throw exception : \n");
    EXPECT_NE(texts[1].find("out_of_range: vector::at"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[2], "A.other throw exception : \n");
    EXPECT_EQ(texts[3], "unknown exception\n");
}

TEST_F(InterClassHelperTest, TheTableSeesTheCallAsMadeAndItsAnswerComesBackUnchanged) {
    auto table = std::make_shared<ScriptedTable>();
    auto buffer = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2});
    table->rows[{"VORODE.Encrypter", "Encrypt"}] = [](const Value& r_instance, std::span<const Value> r_params) {
        EXPECT_TRUE(r_instance.IsNone());
        EXPECT_EQ(r_params.size(), 2u);
        return InterClassHelper::Result{true, r_params[0]};
    };
    table->rows[{"GAME.LocationMgr", "OnInitializePlatform"}] = [](const Value&, std::span<const Value>) {
        return InterClassHelper::Result{true, Value()};
    };
    table->rows[{"GAME.Sloppy", "Miss"}] = [](const Value&, std::span<const Value>) {
        return InterClassHelper::Result{false, Value("left over")};
    };
    InterClassHelper::SetAdaptor(table);

    auto encrypted = InterClassHelper::RunMethod("VORODE.Encrypter", "Encrypt", {}, {Value(buffer), Value("k")});
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted.result.CastBytes(), buffer);

    auto noResult = InterClassHelper::RunMethod("GAME.LocationMgr", "OnInitializePlatform");
    EXPECT_TRUE(noResult.hit) << "a row without a result is still a hit";
    EXPECT_TRUE(noResult.result.IsNone());

    // A miss carries no result, whatever the table left behind.
    auto miss = InterClassHelper::RunMethod("GAME.Sloppy", "Miss");
    EXPECT_FALSE(miss.hit);
    EXPECT_TRUE(miss.result.IsNone());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InterClassHelperTest, SetAdaptorReplacesTheTable) {
    auto first = std::make_shared<ScriptedTable>();
    auto second = std::make_shared<ScriptedTable>();
    InterClassHelper::SetAdaptor(first);
    InterClassHelper::RunMethod("A", "B");
    InterClassHelper::SetAdaptor(second);
    InterClassHelper::RunMethod("A", "B");
    InterClassHelper::SetAdaptor(nullptr);
    InterClassHelper::RunMethod("A", "B");
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
}

// The build's table class as a registry entry: a private static "Cache" installs the table.
struct FakeAdaptorClass {};
std::shared_ptr<ScriptedTable> g_installed;

TEST_F(InterClassHelperTest, OnInitializeRunsTheTableClassesPrivateCacheFoundByName) {
    core::ClassRegistry registry;
    core::ClassRegistrar<FakeAdaptorClass>("GAME.InterClassHelperAdaptor")
        .Static("Cache", core::Access::NonPublic,
                [] {
                    g_installed = std::make_shared<ScriptedTable>();
                    g_installed->rows[{"GAME.NativeConfig", "IsTestMode"}] = [](const Value&, std::span<const Value>) {
                        return InterClassHelper::Result{true, Value(false)};
                    };
                    InterClassHelper::SetAdaptor(g_installed);
                })
        .Register(registry);

    InterClassHelper::OnInitialize(registry);
    ASSERT_NE(g_installed, nullptr);
    auto answer = InterClassHelper::RunMethod("GAME.NativeConfig", "IsTestMode");
    EXPECT_TRUE(answer.hit);
    EXPECT_EQ(answer.result, Value(false));
    g_installed.reset();
}

TEST_F(InterClassHelperTest, OnInitializeIsSilentWhenTheClassOrItsCacheIsMissing) {
    core::ClassRegistry empty;
    InterClassHelper::OnInitialize(empty);

    core::ClassRegistry withoutCache;
    core::ClassRegistrar<FakeAdaptorClass>("GAME.InterClassHelperAdaptor")
        .Static("cache", core::Access::Public, [] { ADD_FAILURE() << "only \"Cache\" is run"; })
        .Register(withoutCache);
    InterClassHelper::OnInitialize(withoutCache);

    EXPECT_FALSE(InterClassHelper::RunMethod("GAME.NativeConfig", "IsTestMode").hit);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
