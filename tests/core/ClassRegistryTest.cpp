#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/calltable/ClassRegistrar.h"
#include "core/calltable/ClassRegistry.h"
#include "core/util/InvalidCastException.h"
#include "core/util/NullReferenceException.h"

namespace {

using core::Access;
using core::ClassRegistrar;
using core::ClassRegistry;
using core::Reach;
using core::Value;

struct Counter {
    virtual ~Counter() = default;
    int count = 0;
    std::string last;
    void Add(std::int32_t r_amount) { count += r_amount; }
    virtual std::string Describe() const { return "counter " + std::to_string(count); }
};

struct NamedCounter : Counter {
    std::string name = "n";
    std::string Describe() const override { return "named " + name; }
    void Rename(std::string_view r_name) { name = r_name; }
};

struct IValues {
    virtual ~IValues() = default;
    virtual int Answer() const = 0;
};
struct Values final : Counter, IValues {
    int Answer() const override { return 42; }
};

struct NoConstructor {
    explicit NoConstructor(int) {}
};

// Registered the way host classes register themselves: a static registrar in the class's own
// source, run before main().
[[maybe_unused]] const core::HostClass& g_staticRegistration =
    ClassRegistrar<NoConstructor>("TESTS.StaticallyRegistered", Access::NonPublic)
        .Static("Answer", Access::NonPublic, [] { return std::int32_t{42}; })
        .Register();

std::vector<std::string> g_staticCalls;

class ClassRegistryTest : public ::testing::Test {
protected:
    ClassRegistryTest() {
        ClassRegistrar<Counter>("TESTS.Counter")
            .Constructor()
            .Method("Add", Access::Public, &Counter::Add)
            .Method("Describe", Access::Public, &Counter::Describe)
            .Static("Log", Access::Public,
                    [](std::string r_text, std::int32_t r_times, core::Bytes r_bytes) {
                        for (int i = 0; i < r_times; ++i) g_staticCalls.push_back(r_text);
                        return r_bytes;
                    })
            .Static("Secret", Access::NonPublic, [] { return std::string("hidden"); })
            .Register(registry);
        ClassRegistrar<NamedCounter>("TESTS.NamedCounter", Access::NonPublic)
            .Constructor()
            .Derives<Counter>()
            .Method("Describe", Access::Public, &NamedCounter::Describe)
            .Method("Rename", Access::NonPublic, &NamedCounter::Rename)
            .Register(registry);
        g_staticCalls.clear();
    }
    ClassRegistry registry;
};

TEST_F(ClassRegistryTest, ClassesAreFoundByExactFullNameAndByType) {
    const core::HostClass* counter = registry.FindClass("TESTS.Counter", Reach::PublicOnly);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->fullName(), "TESTS.Counter");
    EXPECT_EQ(registry.FindClass<Counter>(), counter);
    EXPECT_EQ(registry.FindClass("tests.counter", Reach::All), nullptr);
    EXPECT_EQ(registry.FindClass("TESTS.Count", Reach::All), nullptr);
    EXPECT_EQ(registry.FindClass("TESTS.Counter.", Reach::All), nullptr);
    // A non-public class is found by the host's own lookups only.
    EXPECT_EQ(registry.FindClass("TESTS.NamedCounter", Reach::PublicOnly), nullptr);
    EXPECT_NE(registry.FindClass("TESTS.NamedCounter", Reach::All), nullptr);
}

TEST_F(ClassRegistryTest, CreateRunsTheParameterlessConstructorAndBoxesTheInstanceAsItsClass) {
    const core::HostClass& counter = *registry.FindClass<Counter>();
    ASSERT_TRUE(counter.CanCreate());
    Value first = counter.Create();
    Value second = counter.Create();
    ASSERT_TRUE(first.IsHost<Counter>());
    EXPECT_NE(first.Identity(), second.Identity());

    ClassRegistrar<NoConstructor>("TESTS.NoConstructor").Register(registry);
    const core::HostClass& none = *registry.FindClass("TESTS.NoConstructor", Reach::All);
    EXPECT_FALSE(none.CanCreate());
    EXPECT_TRUE(none.Create().IsNone());
}

TEST_F(ClassRegistryTest, LookupsKeepStaticAndInstanceOperationsApartAndHonourTheReach) {
    const core::HostClass& counter = *registry.FindClass<Counter>();
    EXPECT_NE(counter.FindStatic("Log", Reach::PublicOnly), nullptr);
    EXPECT_EQ(counter.FindStatic("Add", Reach::All), nullptr);
    EXPECT_EQ(counter.FindInstance("Log", Reach::All), nullptr);
    EXPECT_EQ(counter.FindStatic("Secret", Reach::PublicOnly), nullptr);
    const core::HostClass::Method* secret = counter.FindStatic("Secret", Reach::All);
    ASSERT_NE(secret, nullptr);
    EXPECT_FALSE(secret->isPublic());
    EXPECT_EQ(secret->invoke(Value(), {}), Value("hidden"));
    EXPECT_EQ(counter.FindStatic("log", Reach::All), nullptr);
}

TEST_F(ClassRegistryTest, InvocationConvertsArgumentsAndResults) {
    const core::HostClass::Method& log = *registry.FindClass<Counter>()->FindStatic("Log", Reach::All);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{9});
    const std::vector<Value> args = {Value("hi"), Value(std::int32_t{2}), Value(bytes)};
    Value result = log.invoke(Value(), args);
    EXPECT_EQ(g_staticCalls, (std::vector<std::string>{"hi", "hi"}));
    EXPECT_EQ(result.CastBytes(), bytes);  // the very buffer comes back

    // A reference parameter takes none.
    EXPECT_TRUE(log.invoke(Value(), std::vector<Value>{Value("x"), Value(std::int32_t{0}), Value()}).IsNone());

    const core::HostClass::Method& add = *registry.FindClass<Counter>()->FindInstance("Add", Reach::All);
    Value target = registry.FindClass<Counter>()->Create();
    EXPECT_TRUE(add.invoke(target, std::vector<Value>{Value(std::int32_t{5})}).IsNone());
    EXPECT_EQ(target.Cast<Counter>()->count, 5);
}

TEST_F(ClassRegistryTest, BadArgumentsAndTargetsThrowTheMatchingErrors) {
    const core::HostClass& counter = *registry.FindClass<Counter>();
    const core::HostClass::Method& log = *counter.FindStatic("Log", Reach::All);
    const core::HostClass::Method& add = *counter.FindInstance("Add", Reach::All);
    Value target = counter.Create();
    struct Case {
        const core::HostClass::Method* method;
        Value target;
        std::vector<Value> args;
        std::string_view type;
    };
    const std::vector<Case> cases = {
        {&log, Value(), {Value("x"), Value(std::int32_t{1})}, "System.Reflection.TargetParameterCountException"},
        {&log, Value(), {Value("x"), Value(std::int64_t{1}), Value()}, "System.InvalidCastException"},
        {&log, Value(), {Value("x"), Value(), Value()}, "System.NullReferenceException"},
        {&log, Value(), {Value(), Value(std::int32_t{1}), Value()}, "System.NullReferenceException"},
        {&log, Value(), {Value("x"), Value(std::int32_t{1}), Value("not bytes")}, "System.InvalidCastException"},
        {&add, Value(), {Value(std::int32_t{1})}, "System.NullReferenceException"},
        {&add, Value("not a counter"), {Value(std::int32_t{1})}, "System.InvalidCastException"},
        {&add, target, {}, "System.Reflection.TargetParameterCountException"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        try {
            cases[i].method->invoke(cases[i].target, cases[i].args);
            ADD_FAILURE() << "case " << i << " did not throw";
        } catch (const core::Exception& e) {
            EXPECT_EQ(e.TypeName(), cases[i].type) << "case " << i << ": " << e.what();
        }
    }
    EXPECT_EQ(target.Cast<Counter>()->count, 0);
}

TEST_F(ClassRegistryTest, BindingFindsTheMostDerivedOperationThenInheritedOnesOnTheSameObject) {
    const core::HostClass& named = *registry.FindClass<NamedCounter>();
    auto object = std::make_shared<NamedCounter>();
    const Value target = object;

    auto describe = registry.BindInstance(named, target, "Describe", Reach::PublicOnly);
    ASSERT_TRUE(describe);
    EXPECT_EQ(describe->Invoke({}), Value("named n"));

    auto add = registry.BindInstance(named, target, "Add", Reach::PublicOnly);
    ASSERT_TRUE(add);
    add->Invoke(std::vector<Value>{Value(std::int32_t{3})});
    EXPECT_EQ(object->count, 3);  // the base's operation ran on this very object

    EXPECT_FALSE(registry.BindInstance(named, target, "Rename", Reach::PublicOnly));
    EXPECT_TRUE(registry.BindInstance(named, target, "Rename", Reach::All));
    EXPECT_FALSE(registry.BindInstance(named, target, "Log", Reach::All));  // static, not instance
    EXPECT_FALSE(registry.BindInstance(named, target, "Missing", Reach::All));
}

TEST_F(ClassRegistryTest, AnObjectIsSeenAsARegisteredBaseOrInterfaceOrElseNone) {
    ClassRegistrar<Values>("TESTS.Values").Constructor().Derives<Counter>().Implements<IValues>().Register(registry);
    Value created = registry.FindClass("TESTS.Values", Reach::All)->Create();
    std::shared_ptr<IValues> values = registry.As<IValues>(created);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Answer(), 42);
    EXPECT_EQ(values.get(), static_cast<IValues*>(created.Cast<Values>().get()));
    EXPECT_NE(registry.As<Counter>(created), nullptr);
    EXPECT_EQ(registry.As<Values>(created), created.Cast<Values>());

    // Through the base chain: a named counter is a counter, but not a values object.
    Value named = registry.FindClass<NamedCounter>()->Create();
    EXPECT_NE(registry.As<Counter>(named), nullptr);
    EXPECT_EQ(registry.As<IValues>(named), nullptr);
    EXPECT_EQ(registry.As<IValues>(Value()), nullptr);
    EXPECT_EQ(registry.As<IValues>(Value("text")), nullptr);
}

TEST_F(ClassRegistryTest, ASecondRegistrationOfANameOrATypeIsRefused) {
    EXPECT_THROW(ClassRegistrar<NoConstructor>("TESTS.Counter").Register(registry), std::logic_error);
    EXPECT_THROW(ClassRegistrar<Counter>("TESTS.Other").Register(registry), std::logic_error);
    EXPECT_EQ(registry.FindClass("TESTS.Other", Reach::All), nullptr);
    EXPECT_THROW(ClassRegistrar<NoConstructor>("TESTS.Twice")
                     .Static("Same", Access::Public, [] {})
                     .Static("Same", Access::NonPublic, [] {}),
                 std::logic_error);
}

TEST(GlobalClassRegistryTest, StaticRegistrarsHaveRunBeforeMain) {
    const core::HostClass* found = ClassRegistry::Global().FindClass("TESTS.StaticallyRegistered", Reach::All);
    ASSERT_EQ(found, &g_staticRegistration);
    EXPECT_EQ(ClassRegistry::Global().FindClass("TESTS.StaticallyRegistered", Reach::PublicOnly), nullptr);
    EXPECT_EQ(found->FindStatic("Answer", Reach::All)->invoke(Value(), {}), Value(std::int32_t{42}));
}

}  // namespace
