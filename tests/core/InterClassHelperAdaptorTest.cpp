#include <gtest/gtest.h>

#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/calltable/Parameter.h"
#include "platform/log/Log.h"

namespace {

using GAME::InterClassHelper;
using GAME::InterClassHelperAdaptor;

// Rows of this test's own, under a class key no real row uses.
const GAME::CallTableRow g_echo("Test.Rows", "Echo", [](const core::Value& r_instance, auto) { return r_instance; });
const GAME::CallTableRow g_add("Test.Rows", "Add", [](const core::Value&, std::span<const core::Value> r_params) {
    return core::Value(core::ConvertArgument<int>(InterClassHelperAdaptor::Arg(r_params, 0)) +
                       core::ConvertArgument<int>(InterClassHelperAdaptor::Arg(r_params, 1)));
});

class InterClassHelperAdaptorTest : public ::testing::Test {
protected:
    InterClassHelperAdaptorTest() { InterClassHelper::OnInitialize(); }
    ~InterClassHelperAdaptorTest() override { InterClassHelper::SetAdaptor(nullptr); }
    platform::log::CaptureSink log;
};

TEST_F(InterClassHelperAdaptorTest, CacheInstallsTheTableFoundByName) {
    auto echo = InterClassHelper::RunMethod("Test.Rows", "Echo", core::Value("text"));
    ASSERT_TRUE(echo.hit);
    EXPECT_EQ(echo.result, core::Value("text"));
}

TEST_F(InterClassHelperAdaptorTest, KeysMatchWholeAndCaseSensitively) {
    for (auto [cls, method] : {std::pair{"Test.Rows", "echo"},
                               {"test.rows", "Echo"},
                               {"Test.Rows", "Ech"},
                               {"Test.Row", "Echo"},
                               {"Test.Rows", "Missing"},
                               {"", ""}}) {
        auto answer = InterClassHelper::RunMethod(cls, method);
        EXPECT_FALSE(answer.hit) << cls << " / " << method;
        EXPECT_TRUE(answer.result.IsNone());
    }
    EXPECT_TRUE(log.Lines().empty()) << "a miss is silent";
}

TEST_F(InterClassHelperAdaptorTest, ARowWithTooFewOrWrongArgumentsFailsThroughTheTwoErrorLines) {
    EXPECT_EQ(InterClassHelper::RunMethod("Test.Rows", "Add", {}, {core::Value(2), core::Value(3)}).result,
              core::Value(5));
    struct Case {
        std::vector<core::Value> params;
        const char* why;
    };
    const Case cases[] = {{{core::Value(2)}, "too short"},
                          {{core::Value(2), core::Value()}, "a value argument missing"},
                          {{core::Value(2), core::Value("3")}, "a text where an int belongs"}};
    for (const auto& c : cases) {
        log.Clear();
        auto answer = InterClassHelper::RunMethod("Test.Rows", "Add", {}, std::span<const core::Value>(c.params));
        EXPECT_FALSE(answer.hit) << c.why;
        EXPECT_TRUE(answer.result.IsNone());
        auto errors = log.Texts(platform::log::Level::Error);
        ASSERT_EQ(errors.size(), 2u) << c.why;
        EXPECT_EQ(errors[0], "Test.Rows.Add throw exception : \n");
    }
}

}  // namespace
