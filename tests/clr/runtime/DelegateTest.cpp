#include <gtest/gtest.h>

#include <thread>

#include "platform/clr/Domain.h"
#include "platform/clr/ThreadAttachment.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::Value;

class ClrDelegate : public ::testing::Test {
protected:
    Domain& domain = clrtest::LoadedGame().domain;
    platform::clr::TypeHandle binaryOp = domain.FindType("GAME.BinaryOp");
};

TEST_F(ClrDelegate, AStaticManagedMethodBecomesADelegateTheHostAndManagedCodeCall) {
    auto multiply = clrtest::Method(domain, "GAME.Callbacks", "Multiply", 2);
    auto made = domain.CreateDelegate(binaryOp, multiply, {});
    ASSERT_TRUE(made.ok()) << made.error().Text();
    EXPECT_EQ(domain.FullName(domain.TypeOf(made.value())), "GAME.BinaryOp");
    EXPECT_EQ(domain.InvokeDelegate(made.value(), std::vector<Value>{Value(6), Value(7)}).value(), Value(42));
    auto apply = clrtest::Method(domain, "GAME.Callbacks", "Apply", 3);
    EXPECT_EQ(domain.Invoke(apply, {}, std::vector<Value>{Value(made.value()), Value(3), Value(5)}).value(), Value(15));

    auto invoke = domain.DelegateInvokeMethod(binaryOp);
    ASSERT_TRUE(invoke);
    EXPECT_EQ(domain.Describe(invoke).ParameterCount(), 2);
    EXPECT_EQ(domain.Describe(invoke).returnType, domain.FindType("System.Int32"));
    EXPECT_FALSE(domain.DelegateInvokeMethod(domain.FindType("GAME.Main")));
}

TEST_F(ClrDelegate, AnInstanceMethodBindsItsTargetAndMisfitsAreRefused) {
    auto counter = domain.NewObject(domain.FindType("GAME.Counter"), {}).value();
    auto bump = clrtest::Method(domain, "GAME.Counter", "Bump", 1);
    auto bumping = domain.CreateDelegate(domain.FindType("GAME.Unary"), bump, Value(counter));
    ASSERT_TRUE(bumping.ok()) << bumping.error().Text();
    EXPECT_EQ(domain.InvokeDelegate(bumping.value(), std::vector<Value>{Value(2)}).value(), Value(2));
    EXPECT_EQ(domain.InvokeDelegate(bumping.value(), std::vector<Value>{Value(3)}).value(), Value(5));
    EXPECT_EQ(domain.Invoke(bump, Value(counter), std::vector<Value>{Value(0)}).value(), Value(5))
        << "the delegate ran on the given object";

    auto refused = domain.CreateDelegate(binaryOp, bump, {});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().type, "System.NullReferenceException");
    auto misfit = domain.CreateDelegate(binaryOp, bump, Value(counter));
    ASSERT_FALSE(misfit.ok()) << "Bump(int) does not fit int(int, int)";
    EXPECT_TRUE(misfit.error().exception) << "the runtime's own refusal";
    auto notDelegate = domain.CreateDelegate(domain.FindType("GAME.Main"), bump, Value(counter));
    ASSERT_FALSE(notDelegate.ok());
    EXPECT_EQ(notDelegate.error().type, "System.NotSupportedException");
    auto shout = clrtest::Method(domain, "GAME.Callbacks", "Shout", 1);
    auto closedStatic = domain.CreateDelegate(domain.FindType("GAME.TextOp"), shout, Value("target"));
    ASSERT_FALSE(closedStatic.ok());
    EXPECT_EQ(closedStatic.error().type, "System.ArgumentException");
    auto shouting = domain.CreateDelegate(domain.FindType("GAME.TextOp"), shout, {});
    ASSERT_TRUE(shouting.ok());
    EXPECT_EQ(domain.InvokeDelegate(shouting.value(), std::vector<Value>{Value("hey")}).value(), Value("HEY!"));
}

TEST_F(ClrDelegate, ADelegateMadeByManagedCodeRunsFromAForeignThreadAndItsFailuresComeBack) {
    auto makeAdder = clrtest::Method(domain, "GAME.Callbacks", "MakeAdder", 1);
    Value adder = domain.Invoke(makeAdder, {}, std::vector<Value>{Value(100)}).value();
    ASSERT_NE(adder.TryObject(), nullptr);
    ManagedRef kept = *adder.TryObject();
    adder = Value();
    domain.CollectGarbage();

    Value fromWorker;
    std::thread([&] {
        platform::clr::ThreadAttachment attachment(domain);
        fromWorker = domain.InvokeDelegate(kept, std::vector<Value>{Value(1), Value(2)}).value();
    }).join();
    EXPECT_EQ(fromWorker, Value(103));

    auto failing = domain.CreateDelegate(binaryOp, clrtest::Method(domain, "GAME.Callbacks", "Failing", 2), {});
    ASSERT_TRUE(failing.ok());
    auto failed = domain.InvokeDelegate(failing.value(), std::vector<Value>{Value(4), Value(5)});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().type, "System.ArgumentException");
    EXPECT_EQ(failed.error().message, "bad pair 4");
    EXPECT_NE(failed.error().stackText.find("GAME.Callbacks.Failing"), std::string::npos) << failed.error().stackText;
    EXPECT_FALSE(domain.InvokeDelegate(domain.NewString("no delegate"), {}).ok());
}

}  // namespace
