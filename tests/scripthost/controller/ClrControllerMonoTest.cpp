// ClrController and Helper on the embedded Mono with the compiled fixture, loaded from bytes
// through the call table as the boot hands it over. Every case needs a process of its own (the
// update assembly loads once per process); CTest gives each one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "adaptors/IDisposableAdaptor.h"
#include "core/async/ThreadPool.h"
#include "core/calltable/InterClassHelper.h"
#include "core/dispatch/AGameThread.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/Runtime.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"
#include "scripthost/Helper.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using IL::ClrController;
using platform::clr::ManagedRef;
using platform::clr::Value;
using platform::log::Level;

// Reads a compiled fixture and wraps it in the shared byte vector behind core::Bytes, the form in
// which the Load row takes both its image and its symbols.
core::Bytes Managed(const char* r_file) {
    return std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged(r_file));
}

// Builds the boxed argument array of a call. Objects({}) is an array with no elements, which is
// not the same value as a null core::ObjectArray; the instantiation cases pass both.
core::ObjectArray Objects(std::vector<core::Value> r_items) {
    return std::make_shared<std::vector<core::Value>>(std::move(r_items));
}

// Shared ground of the Mono cases. The constructor fills the call table and binds the fixture's
// own calls on the controller's domain, but loads nothing, so each test decides when, and with
// what, Load runs.
class OnMono : public ::testing::Test {
protected:
    platform::log::CaptureSink log;

    OnMono() {
        GAME::InterClassHelper::OnInitialize();
        clrtest::BindFixtureCalls(ClrController::appDomain());
    }

    // Goes through the call table rather than calling ClrController directly. In the result, hit
    // is false when the row threw, and true when the row handled the call, even if that only means
    // answering none for a class that is missing.
    static GAME::InterClassHelper::Result Table(std::string_view r_method, std::vector<core::Value> r_params) {
        return GAME::InterClassHelper::RunMethod("IL.ClrController", r_method, {}, r_params);
    }
    // Packs the row's four parameters in their fixed order: class, method, instance, arguments.
    // The defaults suit a static method without arguments: a none instance and a null array.
    static GAME::InterClassHelper::Result Call(const char* r_class, const char* r_method, core::Value r_instance = {},
                                               core::ObjectArray r_args = nullptr) {
        return Table("CallFunction", {r_class, r_method, std::move(r_instance), core::Value(r_args)});
    }
    // Without symbols the second parameter is a none value and not an empty byte vector, because
    // the load refuses symbols that are present but empty.
    static bool LoadGame(bool r_symbols) {
        return Table("Load",
                     {Managed("DllGameMain.dll"), r_symbols ? core::Value(Managed("DllGameMain.pdb")) : core::Value()})
            .hit;
    }
    // A row that throws leaves two entries here: a heading that names the row, then the
    // exception's text. Tests that count entries clear the log first if earlier steps may have
    // written some.
    std::vector<std::string> Errors() const { return log.Texts(Level::Error); }
};

// The parameter says whether Load also gets the pdb. One body serves both values, and the checks
// that depend on symbols compare against it.
class WithOrWithoutSymbols : public OnMono, public ::testing::WithParamInterface<bool> {};

TEST_P(WithOrWithoutSymbols, MainStartRunsThroughTheTableAndAThrowNamesFileAndLineOnlyWithSymbols) {
    const bool symbols = GetParam();
    ASSERT_TRUE(LoadGame(symbols)) << ::testing::PrintToString(Errors());
    platform::clr::Domain& domain = ClrController::appDomain();
    // Load hands back no assembly handle, so the assembly is reached through one of its types.
    EXPECT_EQ(domain.HasSymbols(domain.AssemblyOf(ClrController::GetIType("GAME.Main"))), symbols);

    auto started = Call("GAME.Main", "Start");
    EXPECT_TRUE(started.hit);
    EXPECT_TRUE(started.result.IsNone());
    // The count of 1 shows that the call above really ran Start, and ran it once; a none result
    // alone would look the same for a missing method.
    EXPECT_EQ(Call("GAME.Main", "StartCount").result, core::Value(1));
    EXPECT_EQ(Call("GAME.Main", "Add", {}, Objects({40, 2})).result, core::Value(42));
    EXPECT_EQ(Call("GAME.Main", "Greet", {}, Objects({"you"})).result, core::Value("hello you"));
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());

    EXPECT_FALSE(Call("GAME.Main", "Fail").hit);
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "IL.ClrController.CallFunction throw exception : \n");
    // The text opens with the exception type and message on one line; the stack follows after the
    // line break.
    EXPECT_TRUE(errors[1].starts_with("System.InvalidOperationException: fixture failure\n")) << errors[1];
    EXPECT_NE(errors[1].find("GAME.Main.Fail"), std::string::npos) << errors[1];
    // The line number is looked up from a marker in the fixture's source, so edits that move the
    // throw do not break the expectation.
    std::string fileAndLine =
        clrtest::FixtureSourceName() + ":" + std::to_string(clrtest::FixtureLine("// THROWS HERE"));
    // Both sides are booleans: with symbols the file and line must be in the stack, without them
    // they must be absent. The method name is expected either way.
    EXPECT_EQ(errors[1].find(fileAndLine) != std::string::npos, symbols) << errors[1];
}

INSTANTIATE_TEST_SUITE_P(Symbols, WithOrWithoutSymbols, ::testing::Bool(),
                         [](const auto& r_info) { return r_info.param ? "With" : "Without"; });

TEST_F(OnMono, InterpretedCodeLogsThroughTheHostsTimeStampedLog) {
    ASSERT_TRUE(LoadGame(false));
    EXPECT_TRUE(Call("GAME.Main", "Hello").hit);
    std::vector<std::string> lines = log.Texts(Level::Info);
    // The log was not cleared after the load, so a count of one also shows that loading writes no
    // info line.
    ASSERT_EQ(lines.size(), 1u);
    // regex_match has to cover the whole line: date, time with milliseconds, two spaces, then the
    // message with nothing after it.
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  hello from GAME\.Main)")))
        << lines[0];
    // Every extern of the host surface has its binding, and no binding lacks its extern.
    platform::clr::Domain& domain = ClrController::appDomain();
    for (platform::clr::AssemblyHandle assembly : domain.Assemblies()) {
        if (domain.AssemblyName(assembly) == "HostSurface") {
            EXPECT_EQ(platform::clr::InternalCallTable::Mismatches(domain, assembly), std::vector<std::string>{});
        }
    }
}

// Does nothing, because the test only needs some function to offer under a name that must still be
// free.
void Unbound(std::string) {}

// "empty" or "garbage" symbols.
class UnreadableSymbols : public OnMono, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnreadableSymbols, FailTheLoadBeforeAnyRegistration) {
    // A non-null pointer to an empty vector: the load sees symbols that were given but hold
    // nothing, unlike the none value that means no symbols.
    auto symbols = std::make_shared<std::vector<std::uint8_t>>();
    if (GetParam() == "garbage") symbols->assign(4096, 0x5A);
    EXPECT_FALSE(Table("Load", {Managed("DllGameMain.dll"), symbols}).hit);
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "IL.ClrController.Load throw exception : \n");
    EXPECT_TRUE(errors[1].starts_with("System.BadImageFormatException: ")) << errors[1];
    // The image itself is sound, yet its types cannot be found: bad symbols keep the whole
    // assembly out.
    EXPECT_FALSE(ClrController::GetIType("GAME.Main"));
    // The call bindings were not installed: the name is still free.
    EXPECT_TRUE(ClrController::appDomain().AddInternalCall("RURIZODEVU.Log::Info",
                                                           platform::clr::BindInternalCall<&Unbound>()));
}

INSTANTIATE_TEST_SUITE_P(Symbols, UnreadableSymbols, ::testing::Values("empty", "garbage"),
                         [](const auto& r_info) { return r_info.param; });

TEST_F(OnMono, BeforeLoadNothingIsThereAndALoadWithoutImageIsHandled) {
    auto answer = Call("GAME.Main", "Start");
    EXPECT_TRUE(answer.hit);
    EXPECT_TRUE(answer.result.IsNone());
    EXPECT_TRUE(Table("Instantiate", {"GAME.Derived", core::Value()}).result.IsNone());
    EXPECT_FALSE(ClrController::GetIType("GAME.Main"));
    EXPECT_TRUE(Errors().empty()) << "a missing class or method writes no line";
    // Releasing before any load must be harmless.
    ClrController::Release();

    log.Clear();
    // A missing image is handled by the controller itself, which writes its own single line. The
    // row therefore answers hit, where unreadable symbols make it answer false.
    EXPECT_TRUE(Table("Load", {core::Value(), core::Value()}).hit);
    EXPECT_EQ(Errors(), std::vector<std::string>{"ClrController.Load失败 , dll是空的"});
    EXPECT_FALSE(ClrController::GetIType("GAME.Main")) << "nothing was loaded";
}

TEST_F(OnMono, ASecondLoadIsRefusedAndTheFirstStillServes) {
    ASSERT_TRUE(LoadGame(true));
    // The second call differs in having no symbols, and is refused although its image is the one
    // already loaded.
    EXPECT_FALSE(LoadGame(false));
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[1].starts_with("System.InvalidOperationException: ")) << errors[1];
    EXPECT_TRUE(Call("GAME.Main", "Start").hit);
    // The refused load did not restart the assembly or reset its statics: the count holds the
    // single Start above.
    EXPECT_EQ(Call("GAME.Main", "StartCount").result, core::Value(1));
    EXPECT_TRUE(Call("GAME.Main", "Hello").hit);
    // The message arrives through the host's log binding, so that survived the refused load too.
    EXPECT_TRUE(log.Contains("hello from GAME.Main"));
}

TEST_F(OnMono, InstancesAreMadeAndCheckedWithoutHarmToTheRuntime) {
    ASSERT_TRUE(LoadGame(false));
    // The value is what GAME.Derived.Value reports afterwards and tells which constructor ran: 5
    // for none or an empty array, 7 for the one-argument constructor given 7.
    struct Case {
        core::ObjectArray args;
        int value;
    };
    // No two-parameter constructor: the instance comes back unconstructed, its initializer unrun.
    for (const Case& c : {Case{nullptr, 5}, Case{Objects({}), 5}, Case{Objects({7}), 7}, Case{Objects({1, 2}), 0}}) {
        auto made = Table("Instantiate", {"GAME.Derived", core::Value(c.args)});
        ASSERT_TRUE(made.hit);
        ASSERT_NE(made.result.TryHost<ManagedRef>(), nullptr);
        EXPECT_EQ(Call("GAME.Derived", "Value", made.result).result, core::Value(c.value));
    }
    // A genuine instance, but of the base class; calling a method of GAME.Derived on it must be
    // refused.
    core::Value aBase = Call("GAME.Main", "MakeBase").result;
    ASSERT_NE(aBase.TryHost<ManagedRef>(), nullptr);
    struct Bad {
        core::Value self;
        const char* type;
    };
    // Both wrong instances must end as managed exceptions of the named type before the method
    // touches the object; the process and the runtime have to survive them.
    for (const Bad& bad :
         {Bad{core::Value(), "System.NullReferenceException"}, Bad{aBase, "System.ArgumentException"}}) {
        log.Clear();
        EXPECT_FALSE(Call("GAME.Derived", "Value", bad.self).hit);
        std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_TRUE(errors[1].starts_with(bad.type)) << errors[1];
    }
    // The runtime goes on.
    EXPECT_EQ(Call("GAME.Derived", "Inherited", Table("Instantiate", {"GAME.Derived", core::Value()}).result).result,
              core::Value("own"));
    EXPECT_EQ(Call("GAME.Main", "Add", {}, Objects({1, 2})).result, core::Value(3));
}

TEST_F(OnMono, HelperFindsTheIntendedMethodsAndGuardsItsCalls) {
    ASSERT_TRUE(LoadGame(true));
    platform::clr::Domain& domain = ClrController::appDomain();
    platform::clr::TypeHandle behaviour = ClrController::GetIType("GAME.Behaviour");
    ASSERT_TRUE(behaviour);
    // Turns a handle into text, with "none" for an empty handle, so that found and missing methods
    // are compared in the same way.
    auto name = [&](platform::clr::MethodHandle r_method) {
        return r_method ? domain.Describe(r_method).name : "none";
    };
    EXPECT_EQ(name(IL::Helper::FindMethod(behaviour, "Start")), "Start");
    EXPECT_EQ(name(IL::Helper::FindMethod(behaviour, "Update")), "none");
    // An explicit interface implementation carries its interface's name as a prefix, and a search
    // for the short name still has to find it.
    EXPECT_EQ(name(IL::Helper::FindMethod(behaviour, "Go")), "GAME.IStep.Go");
    // The nested interface is looked up with a plus sign between outer and inner type, while the
    // method's own name spells the same path with a dot.
    EXPECT_EQ(name(IL::Helper::FindInterfaceMethod(behaviour, domain.FindType("GAME.Outer+IInner"), "Go", 0)),
              "GAME.Outer.IInner.Go");

    core::Value made = ClrController::Instantiate("GAME.Behaviour", nullptr);
    Value instance(*made.TryHost<ManagedRef>());
    // Taken before the calls and compared at the end: each Invoke, including the one that throws,
    // must give back the interpreter it borrowed.
    int lent = domain.LentInterpreters();
    IL::Helper::Invoke(IL::Helper::FindMethod(behaviour, "Start"), &domain, instance, {});
    // Last reports "Start", so the call before it ran on this same instance.
    EXPECT_EQ(IL::Helper::Invoke(IL::Helper::FindMethod(behaviour, "Last"), &domain, instance, {}), Value("Start"));
    EXPECT_EQ(IL::Helper::Invoke(IL::Helper::FindMethod(behaviour, "Answer"), &domain, {}, {}), Value(42));
    EXPECT_TRUE(Errors().empty());

    platform::clr::MethodHandle fail = IL::Helper::FindMethod(ClrController::GetIType("GAME.Main"), "Fail");
    // Helper::Invoke catches the exception itself: the caller gets none and the log one line,
    // which starts with the message and not with the exception type as in the table's text.
    EXPECT_TRUE(IL::Helper::Invoke(fail, &domain, {}, {}).IsNone());
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("fixture failure\n")) << errors[0];
    EXPECT_NE(errors[0].find("GAME.Main.Fail"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(clrtest::FixtureSourceName()), std::string::npos) << errors[0];
    EXPECT_EQ(domain.LentInterpreters(), lent);
}

// A worker that notes whether its thread was attached before it touched managed code.
TEST_F(OnMono, AnInstanceOfAnAdaptedClassReachesTheHostAsOneAdaptorObject) {
    ASSERT_TRUE(LoadGame(false));
    auto first = Call("GAME.Closer", "Shared");
    auto second = Call("GAME.Closer", "Shared");
    ASSERT_TRUE(first.hit && second.hit);
    std::shared_ptr<IL::AdaptorObject> object = first.result.TryHost<IL::AdaptorObject>();
    ASSERT_NE(object, nullptr) << first.result.TypeName();
    EXPECT_NE(dynamic_cast<IL::IDisposableAdaptor::Adaptor*>(object.get()), nullptr);
    // The same pointer both times: one managed instance keeps one adaptor object, so host code can
    // compare adaptors by identity.
    EXPECT_EQ(second.result.TryHost<IL::AdaptorObject>(), object);
    // Handed back, it is the interpreted instance again.
    auto args = std::make_shared<std::vector<core::Value>>(std::vector<core::Value>{first.result});
    EXPECT_EQ(Call("GAME.Closer", "IsShared", {}, args).result, core::Value(true));
    // A class without an adaptor still travels as its reference.
    EXPECT_NE(Table("Instantiate", {"GAME.Counter", core::Value()}).result.TryHost<platform::clr::ManagedRef>(),
              nullptr);
    EXPECT_TRUE(Errors().empty());
}

class AttachedProbe final : public VORODE::AGameThread {
public:
    // Starts at -1, so a probe that did not run differs from one that ran unattached (0) or
    // attached (1). It is atomic because the worker writes it and the test thread reads it.
    std::atomic<int> attached{-1};

protected:
    bool OnThreadUpdate(float) override {
        // Has to be asked here, on the worker's own thread, since the answer is about the current
        // thread.
        attached = ClrController::appDomain().IsCurrentThreadAttached() ? 1 : 0;
        return false;
    }
    int updateMillisecond() override { return 200; }
};

TEST_F(OnMono, ThreadsTheHostStartsAreAttachedBeforeTheirFirstJob) {
    platform::clr::Domain& domain = ClrController::appDomain();
    // A thread started past the hook is not attached: what the probes below see is the hook's work.
    std::atomic<int> plain{-1};
    std::thread([&] { plain = domain.IsCurrentThreadAttached() ? 1 : 0; }).join();
    EXPECT_EQ(plain.load(), 0);
    std::atomic<int> pooled{-1};
    {
        // The block ends the pool's life before pooled is read; the check after it counts on the
        // job having run by then.
        core::ThreadPool pool(1);
        pool.Run([&] { pooled = domain.IsCurrentThreadAttached() ? 1 : 0; });
    }
    EXPECT_EQ(pooled.load(), 1);
    auto worker = std::make_shared<AttachedProbe>();
    worker->Start();
    // Waiting comes before reading the probe, otherwise the value could still be -1.
    ASSERT_TRUE(worker->WaitForIdle());
    EXPECT_EQ(worker->attached.load(), 1);
}

}  // namespace

namespace {

TEST_F(OnMono, AClassWhoseBaseClassLivesInAnAssemblyNeverLoadedNamesThatAssembly) {
    // DllNearDerived's classes derive from classes of DllFarBase, which the host is not given.
    ASSERT_TRUE(Table("Load", {Managed("DllNearDerived.dll"), core::Value()}).hit);
    EXPECT_EQ(Call("GAME.NearEntry", "Hello").result, core::Value("near")) << "the rest of the assembly serves";
    for (const char* type : {"GAME.NearChild", "GAME.NearComponent"}) {
        // The runtime finds no class at the first lookup and a broken one at the next: both say why.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(std::string(type) + " attempt " + std::to_string(attempt));
            // Cleared on every attempt, so the second lookup cannot pass on the line written by
            // the first.
            log.Clear();
            EXPECT_FALSE(Table("Instantiate", {type, core::Value()}).hit);
            const std::string expected = std::string("System.TypeLoadException: ClrController.Instantiate: ") + type +
                                         " 无法实例化：其基类所在的程序集 DllFarBase 未加载";
            EXPECT_TRUE(log.Contains(expected)) << ::testing::PrintToString(Errors());
        }
    }
    log.Clear();
    // The contrast to the broken classes above: an unknown name is no error, so the row answers
    // hit.
    auto unknown = Table("Instantiate", {"GAME.Nowhere", core::Value()});
    EXPECT_TRUE(unknown.hit);
    EXPECT_TRUE(unknown.result.IsNone());
    EXPECT_TRUE(Errors().empty()) << "a class that does not exist is still none without a line";
}

}  // namespace
