// ClrController's rules on the in-memory domain: load order and failures, calls by name,
// instantiation, and the call-table rows.
#include "scripthost/ClrController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/clr/FakeDomain.h"
#include "platform/log/Log.h"
#include "scripthost/HostSideObjects.h"
#include "scripthost/ScriptException.h"

namespace {

using IL::ClrController;
using platform::clr::FakeCall;
using platform::clr::FakeDomain;
using platform::clr::ManagedRef;
using platform::clr::ManagedThrow;
using platform::clr::MethodHandle;
using platform::clr::TypeHandle;
using platform::clr::TypeKind;
using platform::clr::Value;
using platform::log::Level;

// Wraps raw bytes as core::Bytes. BytesOf({}) is present but empty and gets refused as symbols,
// while a null core::Bytes means that none were given.
core::Bytes BytesOf(std::vector<std::uint8_t> r_bytes) {
    return std::make_shared<std::vector<std::uint8_t>>(std::move(r_bytes));
}

// Builds a boxed argument array; an empty list gives an array of length zero, not a null one.
core::ObjectArray Objects(std::vector<core::Value> r_items) {
    return std::make_shared<std::vector<core::Value>>(std::move(r_items));
}

// A small update assembly on the fake: GAME.Main (statics, overloads, a thrower at line 17),
// GAME.Base <- GAME.Derived (instance methods, constructors), and a host type.
class ClrControllerFake : public ::testing::Test {
protected:
    // Has to stay the first member: the handles below are initialised from it in declaration
    // order, as derived in turn needs game and base.
    FakeDomain fake;
    // The second name is the source file that stack lines show once symbols are loaded, as in
    // "GameMain.cs:17".
    platform::clr::AssemblyHandle game = fake.DefineAssembly("DllGameMain", "GameMain.cs");
    TypeHandle int32 = fake.FindType("System.Int32");
    TypeHandle text = fake.FindType("System.String");
    TypeHandle main = fake.DefineType(game, "GAME.Main");
    TypeHandle base = fake.DefineType(game, "GAME.Base");
    TypeHandle derived = fake.DefineType(game, "GAME.Derived", TypeKind::Class, base);
    // Defined with an empty assembly handle, so it belongs to no interpreted assembly and plays
    // the part of a class that is the host's own.
    TypeHandle hostType = fake.DefineType({}, "VORODE.HostThing");
    // Names of the registration steps in the order they ran; empty as long as no load got as far
    // as registering.
    std::vector<std::string> steps;
    // Raised by Start, Count and the host type's Start. A zero after a refused call proves that no
    // such body ran.
    int sideEffects = 0;
    platform::log::CaptureSink log;

    ClrControllerFake() {
        // Defines one overload of Pick. The three differ in their number of Int32 parameters, and
        // the answer names the one that ran, so a test sees which overload the count selected.
        auto pick = [this](int r_count, const char* r_answer) {
            std::vector<TypeHandle> parameters(static_cast<std::size_t>(r_count), int32);
            fake.DefineMethod(main, {.name = "Pick",
                                     .parameters = parameters,
                                     .returns = text,
                                     .isStatic = true,
                                     .body = [r_answer](const FakeCall&) { return Value(r_answer); }});
        };
        pick(0, "none");
        pick(1, "one");
        pick(2, "two");
        fake.DefineMethod(main, {.name = "Start", .isStatic = true, .body = [this](const FakeCall&) {
                                     ++sideEffects;
                                     return Value();
                                 }});
        // Its Int32 parameter lets a test pass text and check, through the counter, that the
        // mismatch is caught before the body starts.
        fake.DefineMethod(main,
                          {.name = "Count", .parameters = {int32}, .isStatic = true, .body = [this](const FakeCall&) {
                               ++sideEffects;
                               return Value();
                           }});
        // The lambda states its return type because its body only throws; otherwise void would be
        // deduced, which does not fit a body that returns a Value.
        fake.DefineMethod(main, {.name = "Fail", .isStatic = true, .line = 17, .body = [](const FakeCall&) -> Value {
                                     throw ManagedThrow::InvalidOperation("fixture failure");
                                 }});
        // Defined on the base alone, so a call by way of GAME.Derived succeeds only if the lookup
        // follows inheritance.
        fake.DefineMethod(base,
                          {.name = "Name", .returns = text, .body = [](const FakeCall&) { return Value("base"); }});
        fake.DefineMethod(derived, {.name = "Value", .returns = int32, .body = [](const FakeCall& r_call) {
                                        return r_call.Field("value");
                                    }});
        // Writes 5, where the other constructor stores its argument. The field therefore tells
        // which one ran, or that neither did.
        fake.DefineConstructor(derived, {}, [](const FakeCall& r_call) {
            r_call.SetField("value", Value(5));
            return Value();
        });
        fake.DefineConstructor(derived, {int32}, [](const FakeCall& r_call) {
            r_call.SetField("value", r_call.args[0]);
            return Value();
        });
        fake.DefineMethod(hostType, {.name = "Start", .isStatic = true, .body = [this](const FakeCall&) {
                                         ++sideEffects;
                                         return Value();
                                     }});
        // Points the static controller at this test's domain and starts it afresh: a load done on
        // an earlier domain does not count as the first load on this one.
        ClrController::UseDomain(fake, Recording());
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
    }
    // The call table is static and outlives the fixture, so the adaptor is taken out again for
    // whatever runs next.
    ~ClrControllerFake() override { GAME::InterClassHelper::SetAdaptor(nullptr); }

    // Builds four registration steps that note their names. The step named r_failing throws after
    // noting itself, so it appears as the last entry of steps.
    ClrController::Registrations Recording(std::string r_failing = {}) {
        // The names are captured by value because the returned functions run long after this call
        // has ended.
        auto step = [this, r_failing](std::string r_name) {
            return [this, r_failing, r_name](platform::clr::Domain&) {
                steps.push_back(r_name);
                if (r_name == r_failing) throw std::runtime_error(r_name + " failed");
            };
        };
        // Filled by position: the order here has to match the order of the members of
        // Registrations.
        return {step("adaptors"), step("signatures"), step("convertors"), step("bindings")};
    }

    core::Bytes Image() { return BytesOf(fake.ImageOf(game)); }
    core::Bytes Symbols() { return BytesOf(fake.SymbolsOf(game)); }

    // Calls the controller the way the rest of the host does, where an exception becomes a false
    // hit and two error lines. Tests that need the exception itself call ClrController directly.
    GAME::InterClassHelper::Result Table(std::string_view r_method, std::vector<core::Value> r_params) {
        return GAME::InterClassHelper::RunMethod("IL.ClrController", r_method, {}, r_params);
    }
    std::vector<std::string> Errors() const { return log.Texts(Level::Error); }
};

TEST_F(ClrControllerFake, LoadRegistersInOrderOnceTheAssemblyIsIn) {
    TypeHandle seenByFirstStep;
    auto steps_ = Recording();
    // Copied out before the member is replaced; the replacement calls this copy, and calling the
    // member instead would recurse without end.
    auto adaptors = steps_.crossBindingAdaptors;
    // Looks up a type from within the first step: finding it shows that the assembly is in before
    // any registration begins.
    steps_.crossBindingAdaptors = [&](platform::clr::Domain& r_domain) {
        seenByFirstStep = ClrController::GetIType("GAME.Main");
        adaptors(r_domain);
    };
    // The constructor already passed a plain set of steps, so the altered one has to be handed
    // over before the load.
    ClrController::UseDomain(fake, steps_);
    auto answer = Table("Load", {Image(), Symbols()});
    EXPECT_TRUE(answer.hit);
    EXPECT_TRUE(answer.result.IsNone());
    EXPECT_EQ(steps, (std::vector<std::string>{"adaptors", "signatures", "convertors", "bindings"}));
    EXPECT_EQ(seenByFirstStep, main);
    EXPECT_TRUE(fake.HasSymbols(game));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ClrControllerFake, AFailingRegistrationStopsTheLaterOnesAndReachesTheCaller) {
    for (const char* failing : {"adaptors", "convertors"}) {
        // A new domain for each round, so the second load is not refused for being a second one.
        FakeDomain other;
        platform::clr::AssemblyHandle otherGame = other.DefineAssembly("DllGameMain");
        steps.clear();
        ClrController::UseDomain(other, Recording(failing));
        // Called directly, since the table would swallow the exception. The type shows that the
        // step's own error arrives unchanged and is not wrapped.
        EXPECT_THROW(ClrController::Load(BytesOf(other.ImageOf(otherGame)), nullptr), std::runtime_error);
        // With "convertors" failing, steps holds adaptors, signatures, convertors: those before it
        // ran, it ran itself, and bindings did not.
        EXPECT_EQ(steps.back(), failing);
        EXPECT_EQ(std::find(steps.begin(), steps.end(), "bindings"), steps.end()) << failing;
    }
}

TEST_F(ClrControllerFake, LoadsThatCannotWorkAnswerFalseThroughTheTableAndRegisterNothing) {
    struct Case {
        const char* what;
        core::Value image;
        core::Value symbols;
        const char* ownLine;  // the controller's own error line, before the table's two
    };
    // Each row spoils one input and leaves the other sound or absent. The last one defines a
    // second assembly merely to have symbols that belong to a different image.
    const Case cases[] = {
        {"empty symbols", Image(), BytesOf({}), nullptr},
        {"garbage symbols", Image(), BytesOf(std::vector<std::uint8_t>(64, 0x5A)), nullptr},
        {"garbage image", BytesOf(std::vector<std::uint8_t>(64, 0x5A)), core::Value(), nullptr},
        {"symbols of another assembly", Image(), BytesOf(fake.SymbolsOf(fake.DefineAssembly("Other"))), nullptr},
    };
    for (const Case& c : cases) {
        log.Clear();
        auto answer = Table("Load", {c.image, c.symbols});
        EXPECT_FALSE(answer.hit) << c.what;
        std::vector<std::string> errors = Errors();
        std::size_t own = c.ownLine != nullptr ? 1 : 0;
        // A throwing row adds exactly two lines, its heading and the exception's text; a line
        // written by the controller itself would come before them.
        ASSERT_EQ(errors.size(), own + 2) << c.what;
        if (c.ownLine != nullptr) {
            EXPECT_EQ(errors[0], c.ownLine);
        }
        EXPECT_EQ(errors[own], "IL.ClrController.Load throw exception : \n") << c.what;
        EXPECT_TRUE(steps.empty()) << c.what;
        // Also holds where the image was sound and just the symbols were bad: the load takes in
        // both or neither.
        EXPECT_FALSE(ClrController::GetIType("GAME.Main")) << c.what;
    }
    // Without an image the load is handled: its own line, nothing loaded, and the table answers true.
    log.Clear();
    EXPECT_TRUE(Table("Load", {core::Value(), core::Value()}).hit);
    EXPECT_EQ(Errors(), std::vector<std::string>{"ClrController.Load失败 , dll是空的"});
    EXPECT_TRUE(steps.empty());
    // Nothing was taken in, so a sound image still loads afterwards.
    EXPECT_TRUE(Table("Load", {Image(), core::Value()}).hit);
    // All four steps ran once here, so the refused attempts left neither registrations nor a
    // loaded mark behind.
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_FALSE(fake.HasSymbols(game));
}

TEST_F(ClrControllerFake, ASecondLoadIsRefusedBeforeItTouchesAnything) {
    ClrController::Load(Image(), nullptr);
    try {
        // Symbols are passed this time on purpose: had the second load got through to the domain,
        // HasSymbols below would turn true.
        ClrController::Load(Image(), Symbols());
        FAIL() << "a second load went through";
    } catch (const IL::ScriptException& refused) {
        EXPECT_EQ(refused.error().type, "System.InvalidOperationException");
    }
    EXPECT_EQ(steps.size(), 4u) << "registered once";
    EXPECT_EQ(fake.Assemblies().size(), 1u);
    EXPECT_FALSE(fake.HasSymbols(game));
    // The same refusal by way of the table, where it shows as a false hit instead of an exception.
    EXPECT_FALSE(Table("Load", {Image(), core::Value()}).hit);
    // The first load still serves.
    ClrController::CallFunction("GAME.Main", "Start", {}, {});
    EXPECT_EQ(sideEffects, 1);
    ClrController::Release();
    // The second release finds nothing left to forget and must be harmless.
    ClrController::Release();
}

TEST_F(ClrControllerFake, CallFunctionPicksTheMethodByNameAndArgumentCount) {
    ClrController::Release();  // before any load: nothing to forget
    ClrController::Load(Image(), nullptr);
    const Value one[] = {Value(1)};
    const Value two[] = {Value(1), Value(2)};
    // The number of arguments alone picks the overload: zero gives "none", one gives "one", two
    // give "two".
    EXPECT_EQ(ClrController::CallFunction("GAME.Main", "Pick", {}, {}), Value("none"));
    EXPECT_EQ(ClrController::CallFunction("GAME.Main", "Pick", {}, one), Value("one"));
    EXPECT_EQ(ClrController::CallFunction("GAME.Main", "Pick", {}, two), Value("two"));
    // Twice through the cache answers the same.
    EXPECT_EQ(ClrController::CallFunction("GAME.Main", "Pick", {}, one), Value("one"));
    // Through the table the arguments arrive boxed and the text comes back as a host value, with
    // the same choice of overload.
    auto answer = Table("CallFunction", {"GAME.Main", "Pick", core::Value(), Objects({1, 2})});
    EXPECT_TRUE(answer.hit);
    ASSERT_NE(answer.result.TryText(), nullptr);
    EXPECT_EQ(*answer.result.TryText(), "two");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ClrControllerFake, MissingClassesAndMethodsAnswerNoneWithoutALine) {
    ClrController::Load(Image(), nullptr);
    struct Case {
        const char* type;
        const char* method;
        core::ObjectArray args;
    };
    // The first row has the right name but one argument where Start takes none. The third differs
    // from it in letter case alone, so names are matched case-sensitively.
    const Case cases[] = {
        {"GAME.Main", "Start", Objects({1})},
        {"GAME.Nowhere", "Start", nullptr},
        {"GAME.Main", "start", nullptr},
        // A host class is no interpreted class: nothing of it runs by name.
        {"VORODE.HostThing", "Start", Objects({})},
    };
    log.Clear();
    for (const Case& c : cases) {
        auto answer = Table("CallFunction", {c.type, c.method, core::Value(), core::Value(c.args)});
        EXPECT_TRUE(answer.hit) << c.type << "." << c.method;
        EXPECT_TRUE(answer.result.IsNone()) << c.type << "." << c.method;
    }
    // Covers the host class as well: its Start raises the same counter.
    EXPECT_EQ(sideEffects, 0);
    // Instantiate keeps the same rule as CallFunction: unknown and host classes give none, with no
    // error line.
    EXPECT_TRUE(ClrController::Instantiate("GAME.Nowhere", Objects({7})).IsNone());
    EXPECT_TRUE(ClrController::Instantiate("VORODE.HostThing", nullptr).IsNone());
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(ClrController::GetIType("VORODE.HostThing"));
}

// The fake already knows GAME.Main and GAME.Derived from the fixture, yet the controller must not
// find them: names resolve once their assembly has gone through Load.
TEST_F(ClrControllerFake, BeforeLoadEveryNameIsMissing) {
    auto answer = Table("CallFunction", {"GAME.Main", "Start", core::Value(), core::Value()});
    EXPECT_TRUE(answer.hit);
    EXPECT_TRUE(answer.result.IsNone());
    EXPECT_TRUE(ClrController::Instantiate("GAME.Derived", nullptr).IsNone());
    EXPECT_FALSE(ClrController::GetIType("GAME.Main"));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(sideEffects, 0);
}

TEST_F(ClrControllerFake, CallsThatDoNotFitFailBeforeTheMethodRuns) {
    ClrController::Load(Image(), nullptr);
    // Runs the parameterless constructor, which is where the 5 read at the end comes from.
    auto made = fake.NewObject(derived, {});
    ASSERT_TRUE(made.ok());
    // GAME.Base has no constructor defined on the fake, so its instance is made without running
    // one; the check needs just its type.
    ManagedRef aBase = fake.NewUninitialised(base);
    struct Case {
        const char* what;
        const char* method;
        Value self;
        std::vector<Value> args;
        const char* type;
    };
    const Case cases[] = {
        {"wrong argument type", "Count", {}, {Value("seven")}, "System.ArgumentException"},
        {"instance method without an instance", "Value", {}, {}, "System.NullReferenceException"},
        {"instance of a base class", "Value", Value(aBase), {}, "System.ArgumentException"},
    };
    for (const Case& c : cases) {
        // Count is the one method here that lives on GAME.Main. The comparison goes through a
        // string_view so that it compares characters and not pointers.
        const char* type = c.method == std::string_view("Count") ? "GAME.Main" : "GAME.Derived";
        try {
            ClrController::CallFunction(type, c.method, c.self, c.args);
            // Records the failure and goes on, so the remaining cases are still tried.
            ADD_FAILURE() << c.what << " ran";
        } catch (const IL::ScriptException& failed) {
            EXPECT_EQ(failed.error().type, c.type) << c.what;
        }
    }
    // Count would have raised this had "seven" been let through to its body.
    EXPECT_EQ(sideEffects, 0);
    // The same method works with a fitting instance, so the refusals above came from the instance
    // and not from the method.
    EXPECT_EQ(ClrController::CallFunction("GAME.Derived", "Value", Value(made.value()), {}), Value(5));
    // An inherited method runs on the derived instance.
    EXPECT_EQ(ClrController::CallFunction("GAME.Derived", "Name", Value(made.value()), {}), Value("base"));
}

TEST_F(ClrControllerFake, AnInterpretedThrowReachesTheCallerWithItsStack) {
    // The same throw with and without symbols. Each round builds its own domain, because a domain
    // that has loaded refuses another load.
    for (bool withSymbols : {false, true}) {
        FakeDomain other;
        platform::clr::AssemblyHandle otherGame = other.DefineAssembly("DllGameMain", "GameMain.cs");
        TypeHandle otherMain = other.DefineType(otherGame, "GAME.Main");
        other.DefineMethod(otherMain,
                           {.name = "Fail", .isStatic = true, .line = 17, .body = [](const FakeCall&) -> Value {
                                throw ManagedThrow::InvalidOperation("fixture failure");
                            }});
        ClrController::UseDomain(other, Recording());
        ClrController::Load(BytesOf(other.ImageOf(otherGame)),
                            withSymbols ? BytesOf(other.SymbolsOf(otherGame)) : nullptr);
        log.Clear();
        EXPECT_FALSE(Table("CallFunction", {"GAME.Main", "Fail", core::Value(), core::Value()}).hit);
        std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0], "IL.ClrController.CallFunction throw exception : \n");
        EXPECT_TRUE(errors[1].starts_with("System.InvalidOperationException: fixture failure\n")) << errors[1];
        EXPECT_NE(errors[1].find("GAME.Main.Fail"), std::string::npos) << errors[1];
        // File and line come from the assembly's source name and the method's line, 17, and appear
        // just when symbols were loaded. The method name is in the stack both times.
        EXPECT_EQ(errors[1].find("GameMain.cs:17") != std::string::npos, withSymbols) << errors[1];
    }
}

TEST_F(ClrControllerFake, InstantiateRunsTheConstructorThatFitsTheArguments) {
    ClrController::Load(Image(), nullptr);
    struct Case {
        const char* what;
        core::ObjectArray args;
        Value value;  // what the instance's field holds afterwards
    };
    const Case cases[] = {
        {"no arguments", nullptr, Value(5)},
        {"an empty argument array", Objects({}), Value(5)},
        {"one argument", Objects({7}), Value(7)},
        // No two-parameter constructor: the instance comes back with none run.
        {"two arguments", Objects({1, 2}), Value()},
    };
    for (const Case& c : cases) {
        // A null and an empty array both choose the parameterless constructor, and {7} the one
        // with a parameter. With {1, 2} none fits, but an instance still comes back.
        core::Value made = ClrController::Instantiate("GAME.Derived", c.args);
        auto instance = made.TryHost<ManagedRef>();
        ASSERT_NE(instance, nullptr) << c.what;
        EXPECT_EQ(fake.TypeOf(*instance), derived);
        // On the fake a field that nothing wrote reads as an empty Value, which is how the last
        // case shows that no constructor ran.
        EXPECT_EQ(fake.Field(*instance, "value"), c.value) << c.what;
    }
    // The table hands back the instance, and takes it again as an instance.
    auto made = Table("Instantiate", {"GAME.Derived", Objects({9})});
    ASSERT_TRUE(made.hit);
    // A full round trip: the 9 went in as a constructor argument, and the instance returned by the
    // table is accepted as the instance of the next call.
    auto value = Table("CallFunction", {"GAME.Derived", "Value", made.result, core::Value()});
    ASSERT_TRUE(value.hit);
    EXPECT_EQ(value.result, core::Value(9));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ClrControllerFake, InstancesOfAdaptedClassesComeBackAsTheAdaptorsObject) {
    // The smallest possible adaptor: a host object that holds on to the managed instance it
    // represents.
    struct Adaptor {
        ManagedRef instance;
    };
    // The resolver works in two directions. The first function turns an instance into its host
    // object, or answers none to let it travel as a plain reference; the second gets the instance
    // back out of a host object, or answers nullopt if it is not an adaptor.
    IL::HostSideObjects::SetResolver(
        {[this](platform::clr::Domain& r_domain, const ManagedRef& r_instance) -> core::Value {
             // Asks whether the instance's type fits GAME.Base, so GAME.Derived is adapted through
             // its base class while GAME.Main is not.
             if (!r_domain.IsAssignableFrom(base, r_domain.TypeOf(r_instance))) return {};
             return core::Value(std::make_shared<Adaptor>(Adaptor{r_instance}));
         },
         [](const core::Value& r_object) -> std::optional<ManagedRef> {
             if (auto adaptor = r_object.TryHost<Adaptor>()) return adaptor->instance;
             return std::nullopt;
         }});
    ClrController::Load(Image(), nullptr);
    core::Value made = ClrController::Instantiate("GAME.Derived", nullptr);
    auto adaptor = made.TryHost<Adaptor>();
    ASSERT_NE(adaptor, nullptr);
    EXPECT_EQ(fake.TypeOf(adaptor->instance), derived);
    // The adaptor object itself is passed as the instance. The resolver's second function has to
    // unwrap it before Value can run and report the constructor's 5.
    auto value = Table("CallFunction", {"GAME.Derived", "Value", made, core::Value()});
    EXPECT_EQ(value.result, core::Value(5));
    // GAME.Main has no adaptor, so its instance arrives as a ManagedRef.
    EXPECT_NE(ClrController::Instantiate("GAME.Main", nullptr).TryHost<ManagedRef>(), nullptr);
    // The resolver is static and its first function captures this test's fixture, so it must be
    // cleared before the fixture is destroyed.
    IL::HostSideObjects::SetResolver({});
}

}  // namespace

namespace {

TEST_F(ClrControllerFake, TheHotfixRowTellsInterpretedTypesFromHostTypes) {
    ASSERT_TRUE(Table("Load", {Image(), Symbols()}).hit);
    // This row takes the type object as its instance and has no parameters.
    auto isHotfix = [this](const core::Value& r_instance) {
        return GAME::InterClassHelper::RunMethod("GAME.HotfixHelper", "IsHotfixType", r_instance);
    };
    EXPECT_EQ(isHotfix(IL::HostSideObjects::Of(fake, fake.ReflectionType(main))).result, core::Value(true));
    EXPECT_EQ(isHotfix(IL::HostSideObjects::Of(fake, fake.ReflectionType(hostType))).result, core::Value(false));
    // No instance at all is an ordinary false answer, not a failure.
    EXPECT_EQ(isHotfix(core::Value()).result, core::Value(false));
    log.Clear();
    // The text spells an interpreted class, but the row judges type objects and does not look
    // names up.
    auto notAType = isHotfix(core::Value("GAME.Main"));
    EXPECT_FALSE(notAType.hit) << "an object that is not a type object fails the row";
    // The heading and the exception's text, as for any row that throws.
    EXPECT_EQ(Errors().size(), 2u);
}

}  // namespace
