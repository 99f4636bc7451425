#include <gtest/gtest.h>

#include <string>

#include "platform/clr/Domain.h"
#include "platform/log/Log.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using platform::clr::Domain;
using platform::clr::Value;

class ClrInternalCall : public ::testing::Test {
protected:
    Domain& domain = clrtest::LoadedGame().domain;

    platform::clr::Outcome<Value> Call(std::string_view r_name, std::vector<Value> r_args) {
        return domain.Invoke(clrtest::Method(domain, "GAME.Main", r_name, static_cast<int>(r_args.size())), {}, r_args);
    }
};

TEST_F(ClrInternalCall, ManagedCodeCallsIntoTheHost) {
    EXPECT_EQ(Call("SumThroughHost", {Value(1000)}).value(), Value(1000));
    platform::log::CaptureSink log;
    ASSERT_TRUE(Call("Hello", {}).ok());
    EXPECT_TRUE(log.Contains("hello from GAME.Main"));
}

TEST_F(ClrInternalCall, AHostExceptionBecomesAManagedOneAfterTheHostFramesUnwound) {
    int guards = clrtest::DestroyedGuards();
    auto caught = Call("CatchHostFailure", {Value("once")});
    ASSERT_TRUE(caught.ok()) << caught.error().Text();
    EXPECT_EQ(caught.value(), Value("caught System.ArgumentException: host refused once"));
    EXPECT_EQ(clrtest::DestroyedGuards(), guards + 1);

    auto passed = Call("LetHostFailurePass", {Value("twice")});
    ASSERT_FALSE(passed.ok());
    EXPECT_EQ(passed.error().type, "System.ArgumentException");
    EXPECT_EQ(passed.error().message, "host refused twice");
    EXPECT_NE(passed.error().stackText.find("GAME.Main.LetHostFailurePass"), std::string::npos)
        << passed.error().stackText;
    EXPECT_EQ(clrtest::DestroyedGuards(), guards + 2);
}

TEST_F(ClrInternalCall, TheCurrentStackNamesTheManagedCallersWithFileAndLine) {
    auto stack = Call("Nested", {});
    ASSERT_TRUE(stack.ok());
    const std::string& text = *stack.value().TryText();
    std::size_t deeper = text.find("GAME.Helper.Deeper ()");
    std::size_t nested = text.find("GAME.Main.Nested ()");
    ASSERT_NE(deeper, std::string::npos) << text;
    ASSERT_NE(nested, std::string::npos) << text;
    EXPECT_LT(deeper, nested) << "innermost first";
    EXPECT_NE(text.find(clrtest::FixtureSourceName() + ":"), std::string::npos) << text;
    EXPECT_EQ(text.find("wrapper"), std::string::npos) << text;
    EXPECT_EQ(domain.CurrentStackText(), "") << "no managed frames outside managed code";
}

TEST_F(ClrInternalCall, AManagedExceptionPassesThroughTheHostUnchanged) {
    auto binaryOp = domain.FindType("GAME.BinaryOp");
    auto multiply = domain.CreateDelegate(binaryOp, clrtest::Method(domain, "GAME.Callbacks", "Multiply", 2), {});
    auto failing = domain.CreateDelegate(binaryOp, clrtest::Method(domain, "GAME.Callbacks", "Failing", 2), {});
    ASSERT_TRUE(multiply.ok() && failing.ok());
    EXPECT_EQ(Call("ThroughHostAndBack", {Value(multiply.value())}).value(), Value("returned 2"));
    EXPECT_EQ(Call("ThroughHostAndBack", {Value(failing.value())}).value(), Value("caught bad pair 1 from Failing"))
        << "the original exception object, with its own stack, reached the managed caller";
}

TEST_F(ClrInternalCall, ANameIsBoundOnce) {
    EXPECT_FALSE(domain.AddInternalCall("GAME.Native::Add", platform::clr::InternalCall{}));
}

}  // namespace
