// Helper's lookups and guarded call on the in-memory domain.
#include "scripthost/Helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clr/FakeDomain.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"

namespace {

using IL::Helper;
using platform::clr::FakeCall;
using platform::clr::FakeDomain;
using platform::clr::ManagedThrow;
using platform::clr::MethodHandle;
using platform::clr::TypeHandle;
using platform::clr::TypeKind;
using platform::clr::Value;

class HelperFake : public ::testing::Test {
protected:
    FakeDomain fake;
    platform::clr::AssemblyHandle game = fake.DefineAssembly("DllGameMain", "GameMain.cs");
    TypeHandle int32 = fake.FindType("System.Int32");
    TypeHandle step = fake.DefineType(game, "GAME.IStep", TypeKind::Interface);
    TypeHandle outer = fake.DefineType(game, "GAME.Outer");
    TypeHandle inner = fake.DefineType(game, "GAME.Outer+IInner", TypeKind::Interface);
    TypeHandle base = fake.DefineType(game, "GAME.BaseBehaviour");
    TypeHandle behaviour = fake.DefineType(game, "GAME.Behaviour", TypeKind::Class, base, {step, inner});
    TypeHandle hostType = fake.DefineType({}, "VORODE.HostThing");
    platform::log::CaptureSink log;

    // Named in the order the runtime lists them; the interesting ones come before their betters.
    MethodHandle Define(TypeHandle r_type, std::string r_name, int r_parameters = 0) {
        std::vector<TypeHandle> parameters(static_cast<std::size_t>(r_parameters), int32);
        return fake.DefineMethod(r_type, {.name = std::move(r_name), .parameters = parameters});
    }

    MethodHandle onStart = Define(behaviour, "OnStart");
    MethodHandle start = Define(behaviour, "Start");
    MethodHandle updateInvoke = Define(behaviour, "UpdateInvoke");
    MethodHandle tryAdd = Define(behaviour, "TryAdd", 1);
    MethodHandle onGo = Define(behaviour, "OnGo");
    MethodHandle stepGo = Define(behaviour, "IStep.Go");
    MethodHandle nestedGo = Define(behaviour, "GAME.Outer.IInner.Go", 1);
    MethodHandle genericEnumerator = Define(behaviour, "System.Collections.Generic.IEnumerable<int>.GetEnumerator");
    MethodHandle plainEnumerator = Define(behaviour, "System.Collections.IEnumerable.GetEnumerator");
    MethodHandle fullStep = Define(behaviour, "GAME.IStep.Run", 2);
    MethodHandle shortStep = Define(behaviour, "IStep.Run", 2);
    MethodHandle baseAdd = Define(base, "Add", 1);
    MethodHandle baseClear = Define(base, "Clear");

    HelperFake() { IL::ClrController::UseDomain(fake, {}); }
};

TEST_F(HelperFake, FindMethodPrefersTheExactNameThenTheExplicitImplementationThenAnyLaterPart) {
    struct Case {
        const char* text;
        MethodHandle expected;
    };
    const Case cases[] = {
        {"Start", start},                        // not the OnStart listed before it
        {"Go", stepGo},                          // an explicit implementation beats OnGo
        {">.GetEnumerator", genericEnumerator},  // only a generic interface's implementation
        {"GetEnumerator", genericEnumerator},    // the first explicit implementation
        {"Add", baseAdd},                        // an exact name on a base beats TryAdd here
        {"Clear", baseClear},                    //
        {"Invoke", updateInvoke},                // only a later part of a longer name
        {"Update", {}},                          // UpdateInvoke begins with it: no match
        {"start", {}},                           // case-sensitive
        {"", {}},                                //
    };
    for (const Case& c : cases) {
        MethodHandle found = Helper::FindMethod(behaviour, c.text);
        EXPECT_EQ(found, c.expected) << c.text << " found " << (found ? fake.Describe(found).name : "none");
    }
    EXPECT_FALSE(Helper::FindMethod(TypeHandle(), "Start"));
}

TEST_F(HelperFake, FindInterfaceMethodTriesTheInterfaceNamesByCountBeforeTheNameRules) {
    struct Case {
        const char* what;
        TypeHandle interfaceType;
        const char* method;
        int count;
        MethodHandle expected;
    };
    const Case cases[] = {
        {"full name first", step, "Run", 2, fullStep},
        {"nested interface, as compilers name it", inner, "Go", 1, nestedGo},
        {"short name", step, "Go", 0, stepGo},
        {"the member alone, inherited", step, "Add", 1, baseAdd},
        {"no count fits: the name rules, any count", step, "Run", 5, fullStep},
        {"no count fits an exact name either", step, "Start", 3, start},
        {"empty name", step, "", 0, {}},
    };
    for (const Case& c : cases) {
        MethodHandle found = Helper::FindInterfaceMethod(behaviour, c.interfaceType, c.method, c.count);
        EXPECT_EQ(found, c.expected) << c.what << ": found " << (found ? fake.Describe(found).name : "none");
    }
    EXPECT_FALSE(Helper::FindInterfaceMethod(TypeHandle(), step, "Go", 0));
}

TEST_F(HelperFake, InvokeAnswersTheResultOrLogsOneLineAndNone) {
    MethodHandle answer = fake.DefineMethod(
        behaviour,
        {.name = "Answer", .returns = int32, .isStatic = true, .body = [](const FakeCall&) { return Value(42); }});
    MethodHandle self = fake.DefineMethod(
        behaviour,
        {.name = "Self", .returns = int32, .body = [](const FakeCall& r_call) { return r_call.Field("id"); }});
    MethodHandle fails = fake.DefineMethod(
        behaviour, {.name = "Fails", .isStatic = true, .line = 23, .body = [](const FakeCall&) -> Value {
                        throw ManagedThrow::InvalidOperation("step failed");
                    }});
    MethodHandle host = fake.DefineMethod(hostType, {.name = "Run", .isStatic = true});
    auto image = std::make_shared<std::vector<std::uint8_t>>(fake.ImageOf(game));
    auto symbols = std::make_shared<std::vector<std::uint8_t>>(fake.SymbolsOf(game));
    IL::ClrController::Load(image, symbols);
    platform::clr::ManagedRef instance = fake.NewUninitialised(behaviour);
    fake.SetField(instance, "id", Value(3));

    EXPECT_EQ(Helper::Invoke(answer, &fake, Value(instance), {}), Value(42)) << "a static ignores the instance";
    EXPECT_EQ(Helper::Invoke(self, &fake, Value(instance), {}), Value(3));
    EXPECT_TRUE(log.Texts(platform::log::Level::Error).empty());

    struct Case {
        const char* what;
        MethodHandle method;
        platform::clr::Domain* domain;
        std::vector<Value> args;
        const char* starts;  // the line's start: the message and its line break
        bool oneLine;        // refused before anything ran: the message alone, no host stack
    };
    const Case cases[] = {
        {"no method", {}, &fake, {}, "Object reference not set to an instance of an object (no method).", true},
        {"no domain", answer, nullptr, {}, "Object reference not set to an instance of an object", true},
        {"a host method",
         host,
         &fake,
         {},
         "Only methods of interpreted classes can be invoked: VORODE.HostThing.Run",
         true},
        {"a refused call", answer, &fake, {Value(1)}, "", false},
        {"an interpreted throw", fails, &fake, {}, "step failed\n", false},
    };
    for (const Case& c : cases) {
        log.Clear();
        int lent = fake.LentInterpreters();
        EXPECT_TRUE(Helper::Invoke(c.method, c.domain, Value(instance), c.args).IsNone()) << c.what;
        std::vector<std::string> errors = log.Texts(platform::log::Level::Error);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_TRUE(errors[0].starts_with(c.starts)) << c.what << ": " << errors[0];
        EXPECT_EQ(errors[0].find('\n') == std::string::npos, c.oneLine) << c.what << ": " << errors[0];
        EXPECT_EQ(fake.LentInterpreters(), lent) << c.what;
    }
    // The interpreted throw's line carries the interpreted stack, with file:line from the symbols.
    EXPECT_NE(log.Texts(platform::log::Level::Error)[0].find("GAME.Behaviour.Fails"), std::string::npos);
    EXPECT_NE(log.Texts(platform::log::Level::Error)[0].find("GameMain.cs:23"), std::string::npos);
}

}  // namespace
