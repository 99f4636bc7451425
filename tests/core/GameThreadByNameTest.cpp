#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/calltable/ClassRegistrar.h"
#include "core/calltable/ClassRegistry.h"
#include "core/dispatch/GameThreadByName.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "tests/support/EngineFixture.h"

namespace {

using core::Access;
using core::Value;
using VORODE::GameThreadByName;

std::vector<std::string> g_calls;

struct Greeter {
    virtual ~Greeter() = default;
    std::string name = "greeter";
    void Greet(std::string r_whom) { g_calls.push_back(name + " greets " + r_whom); }
    static void Announce(std::int32_t r_count) { g_calls.push_back("announce " + std::to_string(r_count)); }
    static void Whisper() { g_calls.push_back("whisper"); }
    void Mutter() { g_calls.push_back(name + " mutters"); }
};

struct LoudGreeter : Greeter {
    void Shout() { g_calls.push_back(name + " shouts"); }
};

struct Unregistered {};

[[maybe_unused]] const core::HostClass& g_greeter = core::ClassRegistrar<Greeter>("TESTS.Greeter")
                                                        .Constructor()
                                                        .Method("Greet", Access::Public, &Greeter::Greet)
                                                        .Method("Mutter", Access::NonPublic, &Greeter::Mutter)
                                                        .Static("Announce", Access::Public, &Greeter::Announce)
                                                        .Static("Whisper", Access::NonPublic, &Greeter::Whisper)
                                                        .Register();

[[maybe_unused]] const core::HostClass& g_loudGreeter = core::ClassRegistrar<LoudGreeter>("TESTS.LoudGreeter")
                                                            .Derives<Greeter>()
                                                            .Method("Shout", Access::Public, &LoudGreeter::Shout)
                                                            .Register();

class GameThreadByNameTest : public testsupport::EngineTest {
protected:
    GameThreadByNameTest() {
        VORODE::GameThreadSingleton::instance().Cache();
        g_calls.clear();
    }
};

TEST_F(GameThreadByNameTest, TheTypeFormsQueueAPublicStaticOperationForTheNextFrame) {
    auto byType = GameThreadByName::RunOnMainThread(&g_greeter, "Announce", {Value(std::int32_t{1})});
    auto byTemplate = GameThreadByName::RunOnMainThread<Greeter>("Announce", {Value(std::int32_t{2})});
    ASSERT_NE(byType, nullptr);
    ASSERT_NE(byTemplate, nullptr);
    EXPECT_TRUE(g_calls.empty());
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"announce 1", "announce 2"}));
}

TEST_F(GameThreadByNameTest, TheTypeFormsFindNoInstanceNonPublicOrMissingOperation) {
    EXPECT_EQ(GameThreadByName::RunOnMainThread(&g_greeter, "Greet", {Value("x")}), nullptr);
    EXPECT_EQ(GameThreadByName::RunOnMainThread(&g_greeter, "Whisper", {}), nullptr);
    EXPECT_EQ(GameThreadByName::RunOnMainThread(&g_greeter, "Missing", {}), nullptr);
    EXPECT_EQ(GameThreadByName::RunOnMainThread(static_cast<const core::HostClass*>(nullptr), "Announce", {}), nullptr);
    EXPECT_EQ(GameThreadByName::RunOnMainThread<Unregistered>("Announce", {}), nullptr);
    Frame();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(GameThreadByNameTest, TheObjectFormRunsTheOperationOnThatVeryObjectIncludingInheritedOnes) {
    auto loud = std::make_shared<LoudGreeter>();
    loud->name = "loud";
    ASSERT_NE(GameThreadByName::RunOnMainThread(Value(loud), "Shout", {}), nullptr);
    ASSERT_NE(GameThreadByName::RunOnMainThread(Value(loud), "Greet", {Value("you")}), nullptr);
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"loud shouts", "loud greets you"}));
}

TEST_F(GameThreadByNameTest, TheObjectFormFindsNothingForNoneForeignValuesOrNonPublicAndStaticOperations) {
    auto greeter = std::make_shared<Greeter>();
    EXPECT_EQ(GameThreadByName::RunOnMainThread(Value(), "Greet", {Value("x")}), nullptr);
    EXPECT_EQ(GameThreadByName::RunOnMainThread(Value("a text"), "Greet", {Value("x")}), nullptr);
    EXPECT_EQ(GameThreadByName::RunOnMainThread(Value(std::make_shared<Unregistered>()), "Greet", {}), nullptr);
    EXPECT_EQ(GameThreadByName::RunOnMainThread(Value(greeter), "Mutter", {}), nullptr);
    EXPECT_EQ(GameThreadByName::RunOnMainThread(Value(greeter), "Announce", {Value(std::int32_t{1})}), nullptr);
    Frame();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(GameThreadByNameTest, TheHandleCancelsTheCallOrReportsThatItRan) {
    auto greeter = std::make_shared<Greeter>();
    auto cancelled = GameThreadByName::RunOnMainThread(Value(greeter), "Greet", {Value("nobody")});
    auto watched = GameThreadByName::RunOnMainThread(Value(greeter), "Greet", {Value("everybody")});
    watched->SetOnRun([](VORODE::GameThreadMainThreadArgs&) { g_calls.push_back("ran"); });
    cancelled->Cancel();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"greeter greets everybody", "ran"}));
}

TEST_F(GameThreadByNameTest, ACallWhoseArgumentsDoNotFitFailsInTheDrainLikeAnyQueuedCall) {
    auto greeter = std::make_shared<Greeter>();
    ASSERT_NE(GameThreadByName::RunOnMainThread(Value(greeter), "Greet", {Value(std::int32_t{5})}), nullptr);
    GameThreadByName::RunOnMainThread(Value(greeter), "Greet", {Value("later")});
    Frame();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(log().Contains("Unable to cast object of type 'System.Int32' to type 'System.String'."));
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"greeter greets later"}));
}

}  // namespace
