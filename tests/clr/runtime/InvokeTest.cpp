#include <gtest/gtest.h>

#include <string>

#include "platform/clr/Domain.h"
#include "platform/clr/Lease.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::Value;

class ClrInvoke : public ::testing::Test {
protected:
    Domain& domain = clrtest::LoadedGame().domain;

    Value Call(std::string_view r_type, std::string_view r_method, std::vector<Value> r_args, Value r_self = {}) {
        auto method = clrtest::Method(domain, r_type, r_method, static_cast<int>(r_args.size()));
        auto result = domain.Invoke(method, r_self, r_args);
        EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().Text());
        return result.ok() ? result.value() : Value();
    }
};

TEST_F(ClrInvoke, StaticMethodsTakeAndGivePrimitivesAndTexts) {
    EXPECT_EQ(Call("GAME.Main", "Add", {Value(40), Value(2)}), Value(42));
    EXPECT_EQ(Call("GAME.Main", "Twice", {Value(std::int64_t{1} << 40)}), Value(std::int64_t{1} << 41));
    EXPECT_EQ(Call("GAME.Main", "Half", {Value(3.0)}), Value(1.5));
    EXPECT_EQ(Call("GAME.Main", "Not", {Value(false)}), Value(true));
    EXPECT_EQ(Call("GAME.Main", "Greet", {Value("世界")}), Value("hello 世界"));
    EXPECT_EQ(Call("GAME.Main", "Greet", {Value()}), Value("hello "));
    EXPECT_EQ(Call("GAME.Main", "Greet", {Value("bad \xFF byte")}), Value("hello bad \xEF\xBF\xBD byte"));
    EXPECT_EQ(Call("GAME.Main", "LoneSurrogate", {}), Value("a\xEF\xBF\xBD"
                                                            "b"));
}

TEST_F(ClrInvoke, ObjectParametersTakeBoxedPrimitivesTextsAndObjectsAndResultsComeBackAsValues) {
    EXPECT_EQ(Call("GAME.Main", "TypeOf", {Value(7)}), Value("System.Int32"));
    EXPECT_EQ(Call("GAME.Main", "TypeOf", {Value("x")}), Value("System.String"));
    EXPECT_EQ(Call("GAME.Main", "TypeOf", {Value()}), Value("null"));
    EXPECT_EQ(Call("GAME.Main", "Echo", {Value(7)}), Value(7));
    EXPECT_EQ(Call("GAME.Main", "Echo", {Value("text")}), Value("text"));

    Value made = Call("GAME.Main", "MakeBase", {});
    ASSERT_NE(made.TryObject(), nullptr);
    EXPECT_EQ(domain.FullName(domain.TypeOf(*made.TryObject())), "GAME.Base");
    Value echoed = Call("GAME.Main", "Echo", {made});
    EXPECT_EQ(echoed, made) << "the same object comes back, compared by identity";
}

TEST_F(ClrInvoke, InstanceMethodsRunOnTheirObjectAndDispatchVirtually) {
    auto derived = domain.NewObject(domain.FindType("GAME.Derived"), std::vector<Value>{Value(9)});
    ASSERT_TRUE(derived.ok());
    Value self(derived.value());
    EXPECT_EQ(Call("GAME.Derived", "Value", {}, self), Value(9));
    Call("GAME.Derived", "SetValue", {Value(11)}, self);
    EXPECT_EQ(Call("GAME.Derived", "Value", {}, self), Value(11));

    auto who = clrtest::Method(domain, "GAME.Base", "Who", 0);
    EXPECT_EQ(domain.Invoke(who, self, {}).value(), Value("derived"));
    EXPECT_EQ(Call("GAME.Main", "Describe", {self}), Value("derived"));
}

TEST_F(ClrInvoke, CallsThatCannotRunFailBeforeTheMethodRuns) {
    auto value = clrtest::Method(domain, "GAME.Derived", "Value", 0);
    auto add = clrtest::Method(domain, "GAME.Main", "Add", 2);
    auto describe = clrtest::Method(domain, "GAME.Main", "Describe", 1);
    auto counter = domain.NewObject(domain.FindType("GAME.Counter"), {});
    ASSERT_TRUE(counter.ok());
    struct Case {
        const char* what;
        platform::clr::MethodHandle method;
        Value self;
        std::vector<Value> args;
        const char* type;
    };
    const Case cases[] = {
        {"no instance", value, Value(), {}, "System.NullReferenceException"},
        {"instance of another class", value, Value(counter.value()), {}, "System.ArgumentException"},
        {"too few arguments", add, Value(), {Value(1)}, "System.Reflection.TargetParameterCountException"},
        {"long for int", add, Value(), {Value(std::int64_t{1}), Value(2)}, "System.ArgumentException"},
        {"text for int", add, Value(), {Value("1"), Value(2)}, "System.ArgumentException"},
        {"none for int", add, Value(), {Value(), Value(2)}, "System.ArgumentException"},
        {"counter for Base", describe, Value(), {Value(counter.value())}, "System.ArgumentException"},
        {"no method", {}, Value(), {}, "System.ArgumentNullException"},
    };
    for (const Case& c : cases) {
        auto result = domain.Invoke(c.method, c.self, c.args);
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.error().type, c.type) << c.what << ": " << result.error().message;
        EXPECT_FALSE(result.error().exception) << c.what;
    }
}

TEST_F(ClrInvoke, ManagedExceptionsAreCapturedWithMessageTypeAndStack) {
    auto fail = clrtest::Method(domain, "GAME.Main", "Fail", 0);
    auto result = domain.Invoke(fail, {}, {});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().type, "System.InvalidOperationException");
    EXPECT_EQ(result.error().message, "fixture failure");
    EXPECT_TRUE(result.error().exception);
    std::string where = clrtest::FixtureSourceName() + ":" + std::to_string(clrtest::FixtureLine("// THROWS HERE"));
    EXPECT_NE(result.error().stackText.find("GAME.Main.Fail"), std::string::npos) << result.error().stackText;
    EXPECT_NE(result.error().stackText.find(where), std::string::npos) << result.error().stackText;
    EXPECT_TRUE(domain.HasSymbols(clrtest::LoadedGame().game));
}

TEST_F(ClrInvoke, ALeaseCountsItselfOutAndKeepsTheStackOfItsLastFailure) {
    int before = domain.LentInterpreters();
    {
        platform::clr::Lease lease(domain);
        EXPECT_EQ(domain.LentInterpreters(), before + 1);
        EXPECT_TRUE(lease.Invoke(clrtest::Method(domain, "GAME.Main", "Add", 2), {}, std::vector<Value>{1, 2}).ok());
        EXPECT_EQ(lease.StackText(), "");
        EXPECT_FALSE(lease.Invoke(clrtest::Method(domain, "GAME.Main", "Fail", 0), {}, {}).ok());
        EXPECT_NE(lease.StackText().find("GAME.Main.Fail"), std::string::npos);
    }
    EXPECT_EQ(domain.LentInterpreters(), before);
}

}  // namespace
