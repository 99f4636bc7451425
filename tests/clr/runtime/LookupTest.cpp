#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/clr/Domain.h"
#include "platform/clr/InternalCallTable.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using platform::clr::Domain;
using platform::clr::TypeKind;
using platform::clr::Value;

class ClrLookup : public ::testing::Test {
protected:
    Domain& domain = clrtest::LoadedGame().domain;
};

TEST_F(ClrLookup, TypesAreFoundByFullNameInLoadedAssembliesAndTheCoreLibrary) {
    auto game = clrtest::LoadedGame().game;
    EXPECT_EQ(domain.AssemblyName(game), "DllGameMain");
    auto main = domain.FindType("GAME.Main");
    ASSERT_TRUE(main);
    EXPECT_EQ(domain.AssemblyOf(main), game);
    EXPECT_EQ(domain.FindType(game, "GAME.Main"), main);
    EXPECT_EQ(domain.FullName(main), "GAME.Main");
    EXPECT_FALSE(domain.FindType("GAME.Missing"));
    EXPECT_FALSE(domain.FindType(clrtest::LoadedGame().hostSurface, "GAME.Main"));

    auto text = domain.FindType("System.String");
    ASSERT_TRUE(text);
    EXPECT_FALSE(domain.AssemblyOf(text)) << "core library types belong to no loaded assembly";
    EXPECT_EQ(domain.FullName(domain.FindType("System.Collections.Generic.List`1")),
              "System.Collections.Generic.List`1");
}

TEST_F(ClrLookup, TypesTellTheirKindBaseAndAssignability) {
    auto base = domain.FindType("GAME.Base");
    auto derived = domain.FindType("GAME.Derived");
    auto more = domain.FindType("GAME.MoreDerived");
    EXPECT_EQ(domain.BaseType(more), derived);
    EXPECT_EQ(domain.BaseType(derived), base);
    EXPECT_TRUE(domain.IsAssignableFrom(base, more));
    EXPECT_FALSE(domain.IsAssignableFrom(more, base));
    EXPECT_EQ(domain.Kind(base), TypeKind::Class);
    EXPECT_EQ(domain.Kind(domain.FindType("GAME.Point")), TypeKind::Struct);
    EXPECT_EQ(domain.Kind(domain.FindType("GAME.BinaryOp")), TypeKind::Delegate);
    EXPECT_EQ(domain.Kind(domain.FindType("System.IDisposable")), TypeKind::Interface);
    EXPECT_EQ(domain.Kind(domain.FindType("System.DayOfWeek")), TypeKind::Enum);
    auto list = domain.FindType("System.Collections.ArrayList");
    auto interfaces = domain.Interfaces(list);
    EXPECT_NE(std::find(interfaces.begin(), interfaces.end(), domain.FindType("System.Collections.IList")),
              interfaces.end());

    auto reflected = domain.ReflectionType(derived);
    EXPECT_EQ(domain.FromReflectionType(reflected), derived);
    EXPECT_FALSE(domain.FromReflectionType(domain.NewString("not a type")));
}

TEST_F(ClrLookup, MethodsAreFoundByNameAndCountOnTheTypeFirstThenOnItsBases) {
    auto more = domain.FindType("GAME.MoreDerived");
    auto derived = domain.FindType("GAME.Derived");
    auto base = domain.FindType("GAME.Base");
    struct Case {
        const char* name;
        int count;
        platform::clr::TypeHandle declaredBy;  // none: not found
    };
    const Case cases[] = {
        {"Value", 0, derived},  {"Inherited", 0, derived},  // the nearest class wins
        {"Inherited", 1, base}, {"BaseStatic", 0, base},   {"Who", 0, derived}, {"Inherited", -1, derived},
        {"Inherited", 2, {}},   {"Nothing", 0, {}},        {"", 0, {}},
    };
    for (const Case& c : cases) {
        auto method = domain.FindMethod(more, c.name, c.count);
        EXPECT_EQ(bool(method), bool(c.declaredBy)) << c.name << "/" << c.count;
        if (method) {
            EXPECT_EQ(domain.Describe(method).declaringType, c.declaredBy) << c.name << "/" << c.count;
        }
    }
    auto pick = domain.FindType("GAME.Main");
    for (int count = 0; count <= 2; ++count) {
        auto method = domain.FindMethod(pick, "Pick", count);
        ASSERT_TRUE(method);
        EXPECT_EQ(domain.Describe(method).ParameterCount(), count);
        std::vector<Value> args(static_cast<std::size_t>(count), Value(1));
        EXPECT_EQ(domain.Invoke(method, {}, args).value(), Value(std::string(count == 0   ? "none"
                                                                             : count == 1 ? "one"
                                                                                          : "two")));
    }
}

TEST_F(ClrLookup, MethodsAreListedInDeclarationOrderWithWhatCallersNeed) {
    auto base = domain.FindType("GAME.Base");
    std::vector<std::string> names;
    for (auto method : domain.Methods(base)) names.push_back(domain.Describe(method).name);
    // mcs emits the constructor first, then the methods in source order.
    EXPECT_EQ(names, (std::vector<std::string>{".ctor", "Who", "Inherited", "BaseStatic", "Name"}));

    const auto& inherited = domain.Describe(domain.FindMethod(base, "Inherited", 1));
    EXPECT_FALSE(inherited.isStatic);
    EXPECT_EQ(inherited.returnType, domain.FindType("System.String"));
    EXPECT_EQ(inherited.parameterTypes, std::vector<platform::clr::TypeHandle>{domain.FindType("System.Int32")});
    EXPECT_TRUE(domain.Describe(domain.FindMethod(base, "Who", 0)).isVirtual);
    EXPECT_TRUE(domain.Describe(domain.FindMethod(base, "BaseStatic", 0)).isStatic);
    EXPECT_TRUE(domain.Describe(domain.FindMethod(domain.FindType("GAME.Main"), "Start", 0)).ReturnsVoid());
}

TEST_F(ClrLookup, UnconstructedInstancesSkipFieldInitializers) {
    auto derived = domain.FindType("GAME.Derived");
    auto value = domain.FindMethod(derived, "Value", 0);
    auto built = domain.NewObject(derived, {});
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(domain.Invoke(value, Value(built.value()), {}).value(), Value(5));
    auto raw = domain.NewUninitialised(derived);
    EXPECT_EQ(domain.Invoke(value, Value(raw), {}).value(), Value(0));
    EXPECT_FALSE(domain.NewUninitialised(domain.FindType("System.IDisposable")));

    auto missing = domain.NewObject(derived, std::vector<Value>{Value(1), Value(2)});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().type, "System.MissingMethodException");
}

TEST_F(ClrLookup, StructsTravelBoxed) {
    auto make = clrtest::Method(domain, "GAME.Point", "Make", 2);
    auto sum = clrtest::Method(domain, "GAME.Point", "Sum", 1);
    auto point = domain.Invoke(make, {}, std::vector<Value>{Value(3), Value(4)});
    ASSERT_TRUE(point.ok());
    ASSERT_NE(point.value().TryObject(), nullptr);
    EXPECT_EQ(domain.Invoke(sum, {}, std::vector<Value>{point.value()}).value(), Value(7));
    auto built = domain.NewObject(domain.FindType("GAME.Point"), std::vector<Value>{Value(5), Value(6)});
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(domain.Invoke(sum, {}, std::vector<Value>{Value(built.value())}).value(), Value(11));
}

TEST_F(ClrLookup, ArraysAndStringsRoundTrip) {
    std::vector<std::uint8_t> bytes{0, 1, 2, 250};
    EXPECT_EQ(domain.ReadBytes(domain.NewBytes(bytes)), bytes);
    EXPECT_FALSE(domain.ReadBytes(domain.NewString("x")));
    auto items = domain.NewArray(domain.FindType("System.Object"), std::vector<Value>{Value(1), Value("two"), Value()});
    ASSERT_TRUE(items.ok());
    EXPECT_EQ(domain.ReadArray(items.value()), (std::vector<Value>{Value(1), Value("two"), Value()}));
    auto ints = domain.NewArray(domain.FindType("System.Int32"), std::vector<Value>{Value(7), Value(8)});
    ASSERT_TRUE(ints.ok());
    EXPECT_EQ(domain.ReadArray(ints.value()), (std::vector<Value>{Value(7), Value(8)}));
    EXPECT_FALSE(domain.NewArray(domain.FindType("System.Int32"), std::vector<Value>{Value("x")}).ok());
    EXPECT_EQ(domain.ToValue(domain.NewString("héllo")), Value("héllo"));
}

TEST_F(ClrLookup, TheHostSurfaceDeclaresExactlyTheRowsOfTheInternalCallTable) {
    auto& loaded = clrtest::LoadedGame();
    // In metadata order: the types as compiled, each one's externs as declared.
    std::vector<std::string> declared = domain.DeclaredInternalCalls(loaded.hostSurface);
    auto info = std::find(declared.begin(), declared.end(), "RURIZODEVU.Log::Info");
    ASSERT_GE(std::distance(info, declared.end()), 2);
    EXPECT_EQ(std::vector<std::string>(info, info + 2),
              (std::vector<std::string>{"RURIZODEVU.Log::Info", "RURIZODEVU.Log::Error"}));
    EXPECT_EQ(platform::clr::InternalCallTable::Mismatches(domain, loaded.hostSurface), std::vector<std::string>{});
    EXPECT_EQ(domain.DeclaredInternalCalls(loaded.game),
              (std::vector<std::string>{"GAME.Native::Add", "GAME.Native::Fail", "GAME.Native::Stack",
                                        "GAME.Native::Apply", "GAME.Native::AddRaw"}));
}

}  // namespace
