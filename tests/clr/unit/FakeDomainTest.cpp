#include "platform/clr/FakeDomain.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/clr/InternalCallTable.h"
#include "platform/clr/Lease.h"
#include "platform/clr/ThreadAttachment.h"

namespace {

using platform::clr::FakeCall;
using platform::clr::FakeDomain;
using platform::clr::ManagedRef;
using platform::clr::ManagedThrow;
using platform::clr::MethodHandle;
using platform::clr::TypeHandle;
using platform::clr::TypeKind;
using platform::clr::Value;

std::int32_t HostAdd(std::int32_t r_a, std::int32_t r_b) { return r_a + r_b; }
void HostFail(std::string r_text) { throw ManagedThrow::Argument("host refused " + r_text); }

// A small update assembly: GAME.Base <- GAME.Derived, GAME.Main with a throwing method at
// line 17, GAME.Native with two externs, and a delegate type.
class FakeGame : public ::testing::Test {
protected:
    FakeDomain fake;
    platform::clr::AssemblyHandle game = fake.DefineAssembly("DllGameMain", "GameMain.cs");
    TypeHandle int32 = fake.FindType("System.Int32");
    TypeHandle text = fake.FindType("System.String");
    TypeHandle object = fake.FindType("System.Object");
    TypeHandle base = fake.DefineType(game, "GAME.Base");
    TypeHandle derived = fake.DefineType(game, "GAME.Derived", TypeKind::Class, base);
    TypeHandle main = fake.DefineType(game, "GAME.Main");
    TypeHandle native = fake.DefineType(game, "GAME.Native");
    TypeHandle binaryOp = fake.DefineDelegate(game, "GAME.BinaryOp", {int32, int32}, int32);
    MethodHandle nativeAdd, nativeFail, fail, add, who, value, inherited, callsHost, catchesHost;

    FakeGame() {
        nativeAdd = fake.DefineMethod(
            native,
            {.name = "Add", .parameters = {int32, int32}, .returns = int32, .isStatic = true, .isInternalCall = true});
        nativeFail =
            fake.DefineMethod(native, {.name = "Fail", .parameters = {text}, .isStatic = true, .isInternalCall = true});
        fail = fake.DefineMethod(main,
                                 {.name = "Fail", .isStatic = true, .line = 17, .body = [](const FakeCall&) -> Value {
                                      throw ManagedThrow::InvalidOperation("fixture failure");
                                  }});
        add = fake.DefineMethod(
            main, {.name = "Add",
                   .parameters = {int32, int32},
                   .returns = int32,
                   .isStatic = true,
                   .body = [](const FakeCall& r_call) {
                       return Value(*r_call.args[0].TryGet<std::int32_t>() + *r_call.args[1].TryGet<std::int32_t>());
                   }});
        callsHost = fake.DefineMethod(main, {.name = "SumThroughHost",
                                             .parameters = {int32},
                                             .returns = int32,
                                             .isStatic = true,
                                             .line = 30,
                                             .body = [this](const FakeCall& r_call) {
                                                 Value sum(0);
                                                 for (int i = 0; i < *r_call.args[0].TryGet<std::int32_t>(); ++i)
                                                     sum = r_call.Call(nativeAdd, {}, {sum, Value(1)});
                                                 return sum;
                                             }});
        catchesHost = fake.DefineMethod(main, {.name = "CatchHostFailure",
                                               .parameters = {text},
                                               .returns = text,
                                               .isStatic = true,
                                               .line = 40,
                                               .body = [this](const FakeCall& r_call) {
                                                   try {
                                                       r_call.Call(nativeFail, {}, {r_call.args[0]});
                                                   } catch (const ManagedThrow& thrown) {
                                                       return Value("caught " + thrown.type() + ": " + thrown.what());
                                                   }
                                                   return Value("not thrown");
                                               }});
        who = fake.DefineMethod(base, {.name = "Who", .returns = text, .isVirtual = true, .body = [](const FakeCall&) {
                                           return Value("base");
                                       }});
        inherited = fake.DefineMethod(base, {.name = "Inherited", .parameters = {int32}, .returns = text});
        fake.DefineMethod(derived, {.name = "Who", .returns = text, .isVirtual = true, .body = [](const FakeCall&) {
                                        return Value("derived");
                                    }});
        value = fake.DefineMethod(derived, {.name = "Value", .returns = int32, .body = [](const FakeCall& r_call) {
                                                return r_call.Field("value");
                                            }});
        fake.DefineConstructor(derived, {}, [](const FakeCall& r_call) {
            r_call.SetField("value", Value(5));
            return Value();
        });
        fake.DefineConstructor(derived, {int32}, [](const FakeCall& r_call) {
            r_call.SetField("value", r_call.args[0]);
            return Value();
        });
        fake.AddInternalCall("GAME.Native::Add", platform::clr::BindInternalCall<&HostAdd>());
        fake.AddInternalCall("GAME.Native::Fail", platform::clr::BindInternalCall<&HostFail>());
    }

    void Load(bool r_symbols) {
        std::vector<std::uint8_t> symbols = fake.SymbolsOf(game);
        auto loaded =
            fake.LoadAssembly("DllGameMain.dll", fake.ImageOf(game),
                              r_symbols ? std::optional<std::span<const std::uint8_t>>(symbols) : std::nullopt);
        ASSERT_TRUE(loaded.ok()) << loaded.error().Text();
    }
};

TEST_F(FakeGame, TypesOfAnAssemblyAppearOnlyOnceItIsLoaded) {
    EXPECT_FALSE(fake.FindType("GAME.Main"));
    EXPECT_TRUE(fake.FindType("System.String"));
    Load(false);
    EXPECT_EQ(fake.FindType("GAME.Main"), main);
    EXPECT_EQ(fake.FindType(game, "GAME.Derived"), derived);
    EXPECT_EQ(fake.AssemblyOf(main), game);
    EXPECT_FALSE(fake.AssemblyOf(text));
    EXPECT_EQ(fake.AssemblyName(game), "DllGameMain");
    EXPECT_EQ(fake.Assemblies(), std::vector<platform::clr::AssemblyHandle>{game});
}

TEST_F(FakeGame, LoadsRefuseForeignImagesWrongSymbolsAndASecondLoad) {
    std::vector<std::uint8_t> image = fake.ImageOf(game);
    std::vector<std::uint8_t> empty, garbage{1, 2, 3};
    EXPECT_EQ(fake.LoadAssembly("x.dll", garbage, std::nullopt).error().type, "System.BadImageFormatException");
    for (const auto& symbols : {empty, garbage}) {
        auto load = fake.LoadAssembly("DllGameMain.dll", image, std::span<const std::uint8_t>(symbols));
        ASSERT_FALSE(load.ok());
        EXPECT_EQ(load.error().type, "System.BadImageFormatException");
        EXPECT_FALSE(fake.FindType("GAME.Main")) << "a refused load leaves nothing behind";
    }
    Load(true);
    EXPECT_TRUE(fake.HasSymbols(game));
    EXPECT_EQ(fake.LoadAssembly("DllGameMain.dll", image, std::nullopt).error().type,
              "System.InvalidOperationException");
}

TEST_F(FakeGame, ExceptionsCarryAStackThatNamesTheLineOnlyWithSymbols) {
    Load(false);
    auto failed = fake.Invoke(fail, {}, {});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().type, "System.InvalidOperationException");
    EXPECT_EQ(failed.error().message, "fixture failure");
    EXPECT_EQ(failed.error().stackText, "  at GAME.Main.Fail ()");
    EXPECT_TRUE(failed.error().exception);
    EXPECT_EQ(fake.FullName(fake.TypeOf(failed.error().exception)), "System.InvalidOperationException");

    FakeDomain withSymbols;
    auto assembly = withSymbols.DefineAssembly("DllGameMain", "GameMain.cs");
    auto type = withSymbols.DefineType(assembly, "GAME.Main");
    auto throwing = withSymbols.DefineMethod(
        type, {.name = "Fail", .isStatic = true, .line = 17, .body = [](const FakeCall&) -> Value {
                   throw ManagedThrow::General("x");
               }});
    auto symbols = withSymbols.SymbolsOf(assembly);
    ASSERT_TRUE(
        withSymbols
            .LoadAssembly("DllGameMain.dll", withSymbols.ImageOf(assembly), std::span<const std::uint8_t>(symbols))
            .ok());
    EXPECT_EQ(withSymbols.Invoke(throwing, {}, {}).error().stackText, "  at GAME.Main.Fail () in GameMain.cs:17");
}

TEST_F(FakeGame, LookupsWalkBaseClassesAndCallsKeepTheRealDomainsRules) {
    Load(false);
    EXPECT_EQ(fake.FindMethod(derived, "Inherited", 1), inherited);
    EXPECT_FALSE(fake.FindMethod(derived, "Inherited", 0));
    EXPECT_EQ(fake.FindMethod(derived, "Inherited", -1), inherited);
    EXPECT_EQ(fake.Describe(fake.FindMethod(derived, "Who", 0)).declaringType, derived);

    auto instance = fake.NewObject(derived, std::vector<Value>{Value(9)});
    ASSERT_TRUE(instance.ok());
    EXPECT_EQ(fake.Invoke(value, Value(instance.value()), {}).value(), Value(9));
    EXPECT_EQ(fake.Invoke(who, Value(instance.value()), {}).value(), Value("derived")) << "virtual dispatch";
    EXPECT_EQ(fake.Invoke(value, Value(fake.NewUninitialised(derived)), {}).value(), Value()) << "no constructor ran";
    EXPECT_EQ(fake.NewObject(derived, std::vector<Value>{Value(1), Value(2)}).error().type,
              "System.MissingMethodException");

    struct Case {
        const char* what;
        MethodHandle method;
        Value self;
        std::vector<Value> args;
        const char* type;
    };
    const Case cases[] = {
        {"no instance", value, Value(), {}, "System.NullReferenceException"},
        {"another class", value, Value(fake.NewString("x")), {}, "System.ArgumentException"},
        {"count", add, Value(), {Value(1)}, "System.Reflection.TargetParameterCountException"},
        {"long for int", add, Value(), {Value(std::int64_t{1}), Value(2)}, "System.ArgumentException"},
        {"none for int", add, Value(), {Value(), Value(2)}, "System.ArgumentException"},
    };
    for (const Case& c : cases) {
        auto result = fake.Invoke(c.method, c.self, c.args);
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.error().type, c.type) << c.what;
        EXPECT_FALSE(result.error().exception) << c.what << ": refused before the call";
    }
}

TEST_F(FakeGame, ExternMethodsRunTheBoundInternalCallsAndTheirExceptionsAreManaged) {
    Load(false);
    EXPECT_EQ(fake.Invoke(callsHost, {}, std::vector<Value>{Value(10)}).value(), Value(10));
    EXPECT_EQ(fake.Invoke(catchesHost, {}, std::vector<Value>{Value("it")}).value(),
              Value("caught System.ArgumentException: host refused it"));
    auto passed = fake.Invoke(nativeFail, {}, std::vector<Value>{Value("again")});
    ASSERT_FALSE(passed.ok());
    EXPECT_EQ(passed.error().message, "host refused again");
    EXPECT_EQ(passed.error().stackText, "  at GAME.Native.Fail (System.String)");

    EXPECT_FALSE(fake.AddInternalCall("GAME.Native::Add", platform::clr::BindInternalCall<&HostAdd>()));
    EXPECT_EQ(fake.DeclaredInternalCalls(game), (std::vector<std::string>{"GAME.Native::Add", "GAME.Native::Fail"}));
    std::vector<std::string> mismatches = platform::clr::InternalCallTable::Mismatches(fake, game);
    EXPECT_EQ(mismatches, (std::vector<std::string>{"no row for GAME.Native::Add", "no row for GAME.Native::Fail"}))
        << "the fixture's externs have no rows in the host's table";
}

TEST_F(FakeGame, DelegatesCallTheirMethodAndMisfitsAreRefused) {
    Load(false);
    auto made = fake.CreateDelegate(binaryOp, add, {});
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(fake.InvokeDelegate(made.value(), std::vector<Value>{Value(2), Value(3)}).value(), Value(5));
    EXPECT_EQ(fake.Describe(fake.DelegateInvokeMethod(binaryOp)).ParameterCount(), 2);
    EXPECT_EQ(fake.CreateDelegate(binaryOp, inherited, {}).error().type, "System.NullReferenceException");
    EXPECT_EQ(fake.CreateDelegate(binaryOp, fail, {}).error().type, "System.ArgumentException");
    EXPECT_EQ(fake.CreateDelegate(main, add, {}).error().type, "System.NotSupportedException");
    auto failing = fake.CreateDelegate(fake.DefineDelegate(game, "GAME.Action", {}, {}), fail, {});
    ASSERT_TRUE(failing.ok());
    EXPECT_EQ(fake.InvokeDelegate(failing.value(), {}).error().stackText,
              "  at GAME.Main.Fail ()\n  at GAME.Action.Invoke ()");
}

TEST_F(FakeGame, ReferencesAreCountedAndCompareByIdentity) {
    Load(false);
    std::int64_t live = fake.LiveReferences();
    {
        ManagedRef first = fake.NewString("a");
        ManagedRef copy = first;
        ManagedRef other = fake.NewString("a");
        EXPECT_EQ(fake.LiveReferences(), live + 3);
        EXPECT_EQ(copy, first);
        EXPECT_NE(other, first) << "equal texts, distinct objects";
        EXPECT_EQ(copy.IdentityHash(), first.IdentityHash());
        EXPECT_EQ(fake.ToValue(first), Value("a"));
        fake.CollectGarbage();
        EXPECT_EQ(fake.Collections(), 1);
    }
    EXPECT_EQ(fake.LiveReferences(), live);
    auto reflected = fake.ReflectionType(derived);
    EXPECT_EQ(fake.FromReflectionType(reflected), derived);
    EXPECT_EQ(fake.ReadBytes(fake.NewBytes(std::vector<std::uint8_t>{1, 2})), (std::vector<std::uint8_t>{1, 2}));
    auto array = fake.NewArray(object, std::vector<Value>{Value(1), Value("x")});
    ASSERT_TRUE(array.ok());
    EXPECT_EQ(fake.ReadArray(array.value()), (std::vector<Value>{Value(1), Value("x")}));
    EXPECT_FALSE(fake.NewArray(int32, std::vector<Value>{Value("x")}).ok());
}

TEST_F(FakeGame, ThreadsAttachByScopeHookOrFirstUseAndLeasesAreCounted) {
    Load(false);
    bool scoped = false, afterScope = true;
    std::thread([&] {
        {
            platform::clr::ThreadAttachment attachment(fake);
            scoped = attachment.attachedHere() && fake.IsCurrentThreadAttached();
        }
        afterScope = fake.IsCurrentThreadAttached();
    }).join();
    EXPECT_TRUE(scoped);
    EXPECT_FALSE(afterScope);
    int firstUse = fake.ThreadsAttachedOnFirstUse();
    std::thread([&] { EXPECT_TRUE(fake.Invoke(add, {}, std::vector<Value>{Value(1), Value(2)}).ok()); }).join();
    EXPECT_EQ(fake.ThreadsAttachedOnFirstUse(), firstUse + 1);

    {
        platform::clr::Lease lease(fake);
        EXPECT_EQ(fake.LentInterpreters(), 1);
        EXPECT_FALSE(lease.Invoke(fail, {}, {}).ok());
        EXPECT_EQ(lease.StackText(), "  at GAME.Main.Fail ()");
    }
    EXPECT_EQ(fake.LentInterpreters(), 0);
}

}  // namespace
