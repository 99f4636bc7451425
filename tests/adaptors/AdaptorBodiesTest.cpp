// The adaptors' instance objects on the in-memory domain: how they find the interpreted members
// (by name and parameter count, explicit implementations, the public generic members), what a
// missing member gives, how results are checked, and what host code sees through the host-side
// class-library interfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "adaptors/AGameThreadAdapter.h"
#include "adaptors/AdaptorMethods.h"
#include "adaptors/CollectionTAdapter.h"
#include "adaptors/IAsyncStateMachineAdaptor.h"
#include "adaptors/ICollectionAdapter.h"
#include "adaptors/ICollectionTAdapter.h"
#include "adaptors/IComparableAdapter.h"
#include "adaptors/IComparableTAdapter.h"
#include "adaptors/IDisposableAdaptor.h"
#include "adaptors/IEnumerableAdapter.h"
#include "adaptors/IEnumerableTAdapter.h"
#include "adaptors/IEqualityComparerAdaptor.h"
#include "adaptors/IEquatableTAdapter.h"
#include "adaptors/IListAdapter.h"
#include "adaptors/IListTAdapter.h"
#include "adaptors/IReadOnlyCollectionTAdapter.h"
#include "adaptors/RoutineAdapter.h"
#include "platform/clr/FakeDomain.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/LoadRegistrations.h"
#include "scripthost/ScriptException.h"
#include "scripthost/ScriptRegistries.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::clr::FakeCall;
using platform::clr::FakeDomain;
using platform::clr::ManagedRef;
using platform::clr::MethodHandle;
using platform::clr::TypeHandle;
using platform::clr::TypeKind;
using platform::clr::Value;
namespace words = IL::words;

class AdaptorBodies : public testsupport::EngineTest {
protected:
    FakeDomain fake;
    platform::clr::AssemblyHandle game = fake.DefineAssembly("DllGameMain", "GameMain.cs");
    TypeHandle object = fake.FindType("System.Object");
    TypeHandle int32 = fake.FindType("System.Int32");
    TypeHandle boolean = fake.FindType("System.Boolean");
    TypeHandle single = fake.FindType("System.Single");
    TypeHandle text = fake.FindType("System.String");
    TypeHandle enumerator = fake.DefineType({}, "System.Collections.IEnumerator", TypeKind::Interface);
    TypeHandle enumeratorOfInt = fake.DefineType({}, "System.Collections.Generic.IEnumerator`1[System.Int32]",
                                                 TypeKind::Interface, {}, {enumerator});
    TypeHandle gameThread = fake.DefineType({}, "VORODE.AGameThread");
    std::vector<std::string> calls;
    std::mutex callsMutex;  // bodies may run on a worker while the test reads
    long CountCalls(const std::string& r_name) {
        std::scoped_lock lock(callsMutex);
        return std::count(calls.begin(), calls.end(), r_name);
    }

    AdaptorBodies() { IL::ClrController::UseDomain(fake, {.crossBindingAdaptors = &IL::RegisterCrossBindingAdaptors}); }
    ~AdaptorBodies() override {
        ShutDownPlayer();
        IL::ScriptRegistries::Forget(fake);
    }
    // Loads the update assembly once its types are defined.
    void Load() { IL::ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(fake.ImageOf(game)), nullptr); }

    TypeHandle Class(const std::string& r_name, std::vector<TypeHandle> r_interfaces = {}, TypeHandle r_base = {}) {
        return fake.DefineType(game, "GAME." + r_name, TypeKind::Class, r_base, std::move(r_interfaces));
    }
    // A method that records its name and answers r_result.
    MethodHandle Method(TypeHandle r_type, const std::string& r_name, std::vector<TypeHandle> r_parameters = {},
                        Value r_result = {}, TypeHandle r_returns = {}) {
        return fake.DefineMethod(r_type, {.name = r_name,
                                          .parameters = std::move(r_parameters),
                                          .returns = r_returns,
                                          .body = [this, r_name, r_result](const FakeCall&) {
                                              std::scoped_lock lock(callsMutex);
                                              calls.push_back(r_name);
                                              return r_result;
                                          }});
    }
    MethodHandle Body(TypeHandle r_type, const std::string& r_name, std::vector<TypeHandle> r_parameters,
                      FakeDomain::Body r_body, TypeHandle r_returns = {}) {
        return fake.DefineMethod(r_type, {.name = r_name,
                                          .parameters = std::move(r_parameters),
                                          .returns = r_returns,
                                          .line = 7,
                                          .body = std::move(r_body)});
    }
    ManagedRef New(TypeHandle r_type) { return fake.NewUninitialised(r_type); }
    template <class A>
    std::shared_ptr<typename A::Adaptor> Make(TypeHandle r_type) {
        return std::make_shared<typename A::Adaptor>(fake, New(r_type));
    }
    std::string NameOf(MethodHandle r_method) { return r_method ? fake.Describe(r_method).name : "<none>"; }
    std::string ErrorType(const std::function<void()>& r_call) {
        try {
            r_call();
        } catch (const IL::ScriptException& r_error) {
            return r_error.error().type;
        }
        return "<none>";
    }
};

// --- Lookups ----------------------------------------------------------------------------------

TEST_F(AdaptorBodies, NameSearchTakesTheExactNameOrAnExplicitImplementationWithTheParameterCount) {
    TypeHandle list = Class("Listish");
    Method(list, "LastIndexOf", {object});
    Method(list, "System.Collections.IList.RemoveAt", {int32});
    Method(list, "TryAdd", {object});
    Method(list, "Equals", {object});
    Method(list, "IndexOf", {object});
    Method(list, "Remove", {object});
    Method(list, "Add", {object});
    Method(list, "Equals", {object, object});
    Method(list, "System.Collections.Generic.IEnumerable<int>.GetEnumerator");
    Method(list, "System.Collections.ICollection.get_Count");
    Method(list, "System.IComparable.CompareTo", {object});
    Method(list, "OnStart", {int32});
    Load();
    ManagedRef instance = New(list);
    const IL::AdaptorMethods methods(fake, instance);

    struct Case {
        std::string text;
        int count;
        std::string found;
    };
    const Case cases[] = {
        {"IndexOf", 1, "IndexOf"},
        {"Remove", 1, "Remove"},
        {"Add", 1, "Add"},
        {"Equals", 2, "Equals"},
        {"get_Count", 0, "System.Collections.ICollection.get_Count"},
        {">.GetEnumerator", 0, "System.Collections.Generic.IEnumerable<int>.GetEnumerator"},
        {"Start", 1, "<none>"},    // never a name merely containing the text
        {"IndexOf", 2, "<none>"},  // never another overload
        {"RemoveAt", 1, "System.Collections.IList.RemoveAt"},
    };
    for (const Case& c : cases) {
        MethodHandle found = methods.Search(c.text, c.count);
        EXPECT_EQ(NameOf(found), c.found) << c.text << "/" << c.count;
        if (found) {
            EXPECT_EQ(fake.Describe(found).ParameterCount(), c.count) << c.text;
        }
    }
    EXPECT_EQ(NameOf(methods.Search("Equals", 1)), "Equals");
    EXPECT_EQ(fake.Describe(methods.Search("Equals", 2)).ParameterCount(), 2);
    EXPECT_EQ(NameOf(methods.Interface("System.IComparable", "CompareTo", 1)), "System.IComparable.CompareTo");
    EXPECT_EQ(NameOf(methods.ExactOr("get_Count", "System.Collections.ICollection.get_Count", 0)),
              "System.Collections.ICollection.get_Count");
}

TEST_F(AdaptorBodies, TheTextFormIsTheOverrideOrElseTheClassFullName) {
    TypeHandle plain = Class("Plain");
    TypeHandle speaking = Class("Speaking");
    Method(speaking, "ToString", {}, Value("I speak"), text);
    TypeHandle inherits = Class("Inherits", {}, speaking);
    Load();
    EXPECT_EQ(Make<IL::IDisposableAdaptor>(plain)->ToString(), "GAME.Plain");
    EXPECT_EQ(Make<IL::IDisposableAdaptor>(speaking)->ToString(), "I speak");
    EXPECT_EQ(Make<IL::IComparableAdapter>(inherits)->ToString(), "I speak");
    EXPECT_EQ(IL::RoutineAdapter::Adaptor().ToString(), "");
}

// --- Frame routines and async state machines -------------------------------------------------

TEST_F(AdaptorBodies, ARoutineFindsAnExplicitCurrentAndEndsOnceWhenItThrows) {
    TypeHandle routine = Class("Routine");
    int steps = 0;
    Body(
        routine, "MoveNext", {},
        [&](const FakeCall&) -> Value {
            if (++steps == 3) throw platform::clr::ManagedThrow::InvalidOperation("routine broke");
            return Value(true);
        },
        boolean);
    Body(
        routine, "System.Collections.IEnumerator.get_Current", {}, [&](const FakeCall&) { return Value(steps); },
        object);
    Load();
    auto adaptor = Make<IL::RoutineAdapter>(routine);
    System::IEnumerator& host = *adaptor;
    std::vector<Value> seen;
    while (host.MoveNext()) seen.push_back(host.Current());
    EXPECT_EQ(seen, (std::vector<Value>{Value(1), Value(2)}));
    EXPECT_EQ(log().Texts(platform::log::Level::Error).size(), 1u);
    EXPECT_TRUE(log().Contains("routine broke"));
    // Without Reset and Dispose nothing happens.
    host.Reset();
    adaptor->Dispose();
}

TEST_F(AdaptorBodies, ARoutineRunsOnTheEngineOnceAFrameUntilItEnds) {
    TypeHandle routine = Class("Counted");
    int steps = 0;
    Body(
        routine, "MoveNext", {}, [&](const FakeCall&) { return Value(++steps < 4); }, boolean);
    Load();
    std::shared_ptr<System::IEnumerator> host = Make<IL::RoutineAdapter>(routine);
    player().CreateObject("owner").AddComponent<platform::engine::Component>().StartRoutine(
        [host] { return !host->MoveNext(); });
    Frames(6);
    EXPECT_EQ(steps, 4);
}

TEST_F(AdaptorBodies, AnAsyncStateMachineIsSteppedByHostCodeAndAnUninitialisedOneForwardsNothing) {
    TypeHandle machine = Class("Machine");
    Method(machine, "MoveNext");
    Body(machine, "SetStateMachine", {object}, [&](const FakeCall& r_call) {
        calls.push_back(*r_call.args[0].TryText());
        return Value();
    });
    Load();
    auto adaptor = Make<IL::IAsyncStateMachineAdaptor>(machine);
    System::IAsyncStateMachine& host = *adaptor;
    host.MoveNext();
    host.MoveNext();
    host.SetStateMachine(Value("box"));
    EXPECT_EQ(calls, (std::vector<std::string>{"MoveNext", "MoveNext", "box"}));
    IL::IAsyncStateMachineAdaptor::Adaptor bare;
    bare.MoveNext();
    bare.SetStateMachine(Value("x"));
    EXPECT_EQ(calls.size(), 3u);
}

// --- Disposal and comparison -----------------------------------------------------------------

TEST_F(AdaptorBodies, ComparisonMembersBindTheirOwnOverloadsAndMissingOnesFollowTheirRule) {
    TypeHandle ranked = Class("Ranked");
    Body(
        ranked, "System.IComparable.CompareTo", {object},
        [&](const FakeCall& r_call) {
            const int self = *r_call.Field("rank").TryGet<std::int32_t>();
            const int other = *fake.Field(*r_call.args[0].TryObject(), "rank").TryGet<std::int32_t>();
            return Value(self - other);
        },
        int32);
    Method(ranked, "System.IDisposable.Dispose");
    TypeHandle comparer = Class("Comparer");
    Method(comparer, "Equals", {object}, Value(false), boolean);
    Method(comparer, "Equals", {object, object}, Value(true), boolean);
    Method(comparer, "GetHashCode", {}, Value(1), int32);
    Method(comparer, "System.Collections.Generic.IEqualityComparer<GAME.Ranked>.GetHashCode", {object}, Value(42),
           int32);
    TypeHandle bare = Class("Bare");
    Load();

    // Host code sorts instance objects by the interpreted CompareTo.
    std::vector<std::shared_ptr<IL::IComparableAdapter::Adaptor>> items;
    for (int rank : {3, 1, 2}) {
        ManagedRef instance = New(ranked);
        fake.SetField(instance, "rank", Value(rank));
        items.push_back(std::make_shared<IL::IComparableAdapter::Adaptor>(fake, instance));
    }
    std::sort(items.begin(), items.end(),
              [](const auto& r_a, const auto& r_b) { return r_a->CompareTo(Value(r_b->ILInstance())) < 0; });
    std::vector<int> ranks;
    for (const auto& item : items) ranks.push_back(*fake.Field(item->ILInstance(), "rank").TryGet<std::int32_t>());
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3}));

    Make<IL::IDisposableAdaptor>(ranked)->Dispose();
    EXPECT_EQ(calls, std::vector<std::string>{"System.IDisposable.Dispose"});

    auto equality = Make<IL::IEqualityComparerAdaptor>(comparer);
    EXPECT_TRUE(equality->Equals(Value(), Value()));
    EXPECT_EQ(equality->GetHashCode(Value()), 42);

    auto missing = Make<IL::IEqualityComparerAdaptor>(bare);
    EXPECT_FALSE(missing->Equals(Value(1), Value(1)));
    EXPECT_EQ(missing->GetHashCode(Value(1)), 0);
    Make<IL::IDisposableAdaptor>(bare)->Dispose();  // nothing to run
    EXPECT_EQ(ErrorType([&] { Make<IL::IComparableAdapter>(bare)->CompareTo(Value()); }),
              "System.NullReferenceException");
}

// --- Worker threads --------------------------------------------------------------------------

class GameThreads : public AdaptorBodies {
protected:
    GameThreads() {
        platform::clock::SetCurrent(&clock);
        VORODE::AGameThread::SetSleeper(sleeper);
    }
    ~GameThreads() override {
        VORODE::AGameThread::SetSleeper(nullptr);
        platform::clock::SetCurrent(nullptr);
    }
    TypeHandle Worker(const std::string& r_name) { return Class(r_name, {}, gameThread); }
    void Hooks(TypeHandle r_type) {
        Body(r_type, "OnStart", {gameThread}, [this](const FakeCall& r_call) {
            calls.push_back(r_call.args[0] == r_call.self ? "OnStart(self)" : "OnStart(other)");
            return Value();
        });
        Body(r_type, "OnAbort", {gameThread}, [this](const FakeCall&) {
            calls.push_back("OnAbort");
            return Value();
        });
    }

    platform::clock::ManualClock clock;
    std::shared_ptr<platform::clock::SteppedSleeper> sleeper = std::make_shared<platform::clock::SteppedSleeper>();
};

TEST_F(GameThreads, AnInterpretedWorkerPassesOnItsThreadUntilItAnswersFalse) {
    TypeHandle worker = Worker("Ticker");
    Hooks(worker);
    int passes = 0;
    std::thread::id passThread;
    Body(
        worker, "OnThreadUpdate", {single},
        [&](const FakeCall&) {
            passThread = std::this_thread::get_id();
            return Value(++passes < 3);
        },
        boolean);
    Load();
    auto adaptor = Make<IL::AGameThreadAdapter>(worker);
    adaptor->Start();
    sleeper->Release(5);
    ASSERT_TRUE(adaptor->WaitForIdle());
    EXPECT_EQ(passes, 3);
    EXPECT_NE(passThread, std::this_thread::get_id());
    EXPECT_EQ(calls, (std::vector<std::string>{"OnStart(self)", "OnAbort"}));
}

TEST_F(GameThreads, ThePassIntervalIsTheInterpretedOneAndNeverUnder200Milliseconds) {
    struct Case {
        const char* name;
        std::optional<int> milliseconds;  // none: no getter
        bool throws;
        int interval;
    };
    const Case cases[] = {{"NoGetter", std::nullopt, false, 200},
                          {"Fast", 50, false, 200},
                          {"Slow", 1000, false, 1000},
                          {"Broken", 0, true, 200}};
    std::vector<TypeHandle> types;
    for (const Case& c : cases) {
        TypeHandle type = Worker(c.name);
        Method(type, "OnThreadUpdate", {single}, Value(true), boolean);
        if (c.milliseconds)
            Body(
                type, "get_updateMillisecond", {},
                [c](const FakeCall&) -> Value {
                    if (c.throws) throw platform::clr::ManagedThrow::InvalidOperation("no interval");
                    return Value(*c.milliseconds);
                },
                int32);
        types.push_back(type);
    }
    Load();
    for (std::size_t i = 0; i < types.size(); ++i) {
        auto adaptor = Make<IL::AGameThreadAdapter>(types[i]);
        const std::int64_t before = sleeper->SleepsBegun();
        adaptor->Start();
        if (cases[i].throws) {
            // The getter's failure reaches the worker loop, which logs it and stops the worker.
            ASSERT_TRUE(adaptor->WaitForIdle()) << cases[i].name;
            EXPECT_FALSE(adaptor->IsRunning()) << cases[i].name;
            EXPECT_EQ(sleeper->SleepsBegun(), before) << "no step, no sleep";
            continue;
        }
        ASSERT_TRUE(sleeper->WaitForSleeps(before + 1)) << cases[i].name;
        EXPECT_EQ(sleeper->LastDuration().count(), cases[i].interval) << cases[i].name;
        adaptor->Abort();
        ASSERT_TRUE(adaptor->WaitForIdle()) << cases[i].name;
    }
    // The throwing getter was logged once.
    EXPECT_EQ(log().Texts(platform::log::Level::Error).size(), 1u);
    EXPECT_TRUE(log().Contains("no interval"));
}

TEST_F(GameThreads, DisposeRunsTheInterpretedOnDisposeInsteadOfStoppingTheWorker) {
    TypeHandle keeps = Worker("Keeps");
    Method(keeps, "OnThreadUpdate", {single}, Value(true), boolean);
    Method(keeps, "OnDispose");
    TypeHandle stops = Worker("Stops");
    Method(stops, "OnThreadUpdate", {single}, Value(true), boolean);
    TypeHandle once = Worker("Once");
    Method(once, "OnThreadUpdate", {}, Value(true), boolean);  // no parameter: not the pass
    Load();
    auto kept = Make<IL::AGameThreadAdapter>(keeps);
    auto stopped = Make<IL::AGameThreadAdapter>(stops);
    kept->Start();
    stopped->Start();
    kept->Dispose();
    stopped->Dispose();
    EXPECT_TRUE(kept->IsRunning());
    EXPECT_FALSE(stopped->IsRunning());
    EXPECT_EQ(CountCalls("OnDispose"), 1);
    kept->Abort();

    auto single_pass = Make<IL::AGameThreadAdapter>(once);
    single_pass->Start();
    ASSERT_TRUE(single_pass->WaitForIdle());
    EXPECT_FALSE(single_pass->IsRunning());
    ASSERT_TRUE(kept->WaitForIdle());
    sleeper->Release(10);
    ASSERT_TRUE(stopped->WaitForIdle());
}

// --- Non-generic collections -----------------------------------------------------------------

TEST_F(AdaptorBodies, AnExplicitlyImplementedListIsReachedThroughEveryMember) {
    TypeHandle list = Class("ExplicitList");
    auto items = std::make_shared<std::vector<Value>>();
    const std::string prefix = "System.Collections.IList.";
    Body(
        list, "System.Collections.ICollection.get_Count", {},
        [items](const FakeCall&) { return Value(static_cast<std::int32_t>(items->size())); }, int32);
    Body(
        list, prefix + "Add", {object},
        [items](const FakeCall& r_call) {
            items->push_back(r_call.args[0]);
            return Value(static_cast<std::int32_t>(items->size() - 1));
        },
        int32);
    Body(
        list, prefix + "get_Item", {int32},
        [items](const FakeCall& r_call) {
            return (*items)[static_cast<std::size_t>(*r_call.args[0].TryGet<std::int32_t>())];
        },
        object);
    Body(list, prefix + "RemoveAt", {int32}, [items](const FakeCall& r_call) {
        items->erase(items->begin() + *r_call.args[0].TryGet<std::int32_t>());
        return Value();
    });
    Body(
        list, "LastIndexOf", {object}, [](const FakeCall&) { return Value(-7); }, int32);
    Body(
        list, prefix + "IndexOf", {object},
        [items](const FakeCall& r_call) {
            auto found = std::find(items->begin(), items->end(), r_call.args[0]);
            return Value(found == items->end() ? -1 : static_cast<std::int32_t>(found - items->begin()));
        },
        int32);
    Body(list, prefix + "Remove", {object}, [items](const FakeCall& r_call) {
        std::erase(*items, r_call.args[0]);
        return Value();
    });
    Body(list, "System.Collections.ICollection.CopyTo", {fake.FindType("System.Array"), int32},
         [this, items](const FakeCall& r_call) {
             // Writes through the array the host handed over.
             calls.push_back("CopyTo at " + std::to_string(*r_call.args[1].TryGet<std::int32_t>()));
             return Value();
         });
    Load();
    auto adaptor = Make<IL::IListAdapter>(list);
    System::IList& host = *adaptor;
    EXPECT_EQ(host.Add(Value("a")), 0);
    EXPECT_EQ(host.Add(Value("b")), 1);
    EXPECT_EQ(host.Add(Value("c")), 2);
    EXPECT_EQ(host.Count(), 3);
    EXPECT_EQ(host.IndexOf(Value("c")), 2);  // not LastIndexOf
    host.Remove(Value("a"));                 // not the explicit RemoveAt
    EXPECT_EQ(host.GetItem(0), Value("b"));
    host.RemoveAt(0);
    EXPECT_EQ(host.Count(), 1);
    std::vector<Value> array(2);
    host.CopyTo(array, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"CopyTo at 1"});
    // Members the class lacks: a value result is a null-reference error, the rest none or nothing.
    EXPECT_EQ(ErrorType([&] { host.IsFixedSize(); }), "System.NullReferenceException");
    EXPECT_EQ(ErrorType([&] { host.Contains(Value("b")); }), "System.NullReferenceException");
    EXPECT_EQ(host.SyncRoot(), Value());
    EXPECT_EQ(host.GetEnumerator(), nullptr);
    host.Clear();
    host.Insert(0, Value("x"));
}

TEST_F(AdaptorBodies, AnEnumerableIsEnumeratedByHostCodeThroughOneGetEnumerator) {
    TypeHandle sequence = Class("Sequence");
    TypeHandle ofObjects = fake.DefineType({}, "System.Collections.Generic.IEnumerator`1[System.Object]",
                                           TypeKind::Interface, {}, {enumerator});
    TypeHandle walker = Class("Walker", {ofObjects});
    Body(
        walker, "MoveNext", {},
        [](const FakeCall& r_call) {
            const Value at = r_call.Field("at");
            const int next = at.IsNone() ? 0 : *at.TryGet<std::int32_t>() + 1;
            r_call.SetField("at", Value(next));
            return Value(next < 3);
        },
        boolean);
    Body(
        walker, "get_Current", {},
        [](const FakeCall& r_call) { return Value(*r_call.Field("at").TryGet<std::int32_t>() * 10); }, object);
    Body(
        sequence, "GetEnumerator", {},
        [walker](const FakeCall& r_call) { return Value(r_call.domain.NewUninitialised(walker)); }, enumerator);
    TypeHandle empty = Class("Empty");
    Method(empty, "GetEnumerator", {}, Value(), enumerator);
    TypeHandle wrong = Class("Wrong");
    Body(
        wrong, "GetEnumerator", {}, [](const FakeCall& r_call) { return r_call.self; }, object);
    Load();

    auto adaptor = Make<IL::IEnumerableAdapter>(sequence);
    for (int form = 0; form < 2; ++form) {
        std::shared_ptr<System::IEnumerator> walk =
            form == 0 ? adaptor->GetEnumerator() : std::shared_ptr<System::IEnumerator>(adaptor->GetEnumeratorT());
        ASSERT_NE(walk, nullptr);
        std::vector<Value> seen;
        while (walk->MoveNext()) seen.push_back(walk->Current());
        EXPECT_EQ(seen, (std::vector<Value>{Value(0), Value(10), Value(20)})) << form;
    }
    EXPECT_EQ(Make<IL::IEnumerableAdapter>(empty)->GetEnumerator(), nullptr);
    EXPECT_EQ(ErrorType([&] { Make<IL::ICollectionAdapter>(wrong)->GetEnumerator(); }), "System.InvalidCastException");
    EXPECT_EQ(ErrorType([&] { Make<IL::IEnumerableAdapter>(wrong)->GetEnumeratorT(); }), "System.InvalidCastException");
    // A class without the members: false, none, nothing.
    auto bare = Make<IL::IEnumerableAdapter>(empty);
    EXPECT_FALSE(bare->MoveNext());
    EXPECT_EQ(bare->Current(), Value());
    bare->Reset();
    bare->Dispose();
    EXPECT_EQ(ErrorType([&] { Make<IL::ICollectionAdapter>(empty)->Count(); }), "System.NullReferenceException");
}

// --- Generic collections and comparisons ----------------------------------------------------

TEST_F(AdaptorBodies, GenericSequencesFindThePublicGetEnumeratorAndCurrentWhenNothingIsExplicit) {
    TypeHandle numbers = Class("Numbers");
    TypeHandle walker = Class("NumberWalker", {enumeratorOfInt});
    Body(
        walker, "MoveNext", {},
        [](const FakeCall& r_call) {
            const Value at = r_call.Field("at");
            const int next = at.IsNone() ? 1 : *at.TryGet<std::int32_t>() + 1;
            r_call.SetField("at", Value(next));
            return Value(next <= 4);
        },
        boolean);
    Body(
        walker, "get_Current", {}, [](const FakeCall& r_call) { return r_call.Field("at"); }, int32);
    Method(walker, "System.Collections.IEnumerator.Reset");  // explicit only: not the Reset member
    Body(
        numbers, "GetEnumerator", {},
        [walker](const FakeCall& r_call) { return Value(r_call.domain.NewUninitialised(walker)); }, enumeratorOfInt);
    TypeHandle wideCount = Class("WideCount");
    Method(wideCount, "get_Count", {}, Value(std::int64_t{3}), fake.FindType("System.Int64"));
    TypeHandle bare = Class("BareGeneric");
    Load();

    auto sequence = Make<IL::IEnumerableTAdapter<words::Int>>(numbers);
    std::shared_ptr<System::Generic::IEnumeratorT<std::int32_t>> walk = sequence->GetEnumeratorT();
    ASSERT_NE(walk, nullptr);
    int sum = 0;
    while (walk->MoveNext()) sum += walk->CurrentT();
    EXPECT_EQ(sum, 1 + 2 + 3 + 4);
    walk->Reset();
    EXPECT_TRUE(calls.empty());
    // The same class seen as a read-only collection and a collection of T gives the same walk.
    auto asCollection = Make<IL::IReadOnlyCollectionTAdapter<words::Int>>(numbers);
    EXPECT_NE(asCollection->GetEnumeratorT(), nullptr);

    auto missing = Make<IL::IEnumerableTAdapter<words::Int>>(bare);
    EXPECT_FALSE(missing->MoveNext());
    EXPECT_EQ(missing->CurrentT(), 0);
    EXPECT_EQ(missing->GetEnumeratorT(), nullptr);
    EXPECT_EQ(Make<IL::IEnumerableTAdapter<words::Text>>(bare)->CurrentT(), Value());

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string error;
    };
    const Case cases[] = {
        {"Count as int64", [&] { Make<IL::ICollectionTAdapter<words::Int>>(wideCount)->Count(); },
         "System.InvalidCastException"},
        {"no Count", [&] { Make<IL::ICollectionTAdapter<words::Int>>(bare)->Count(); },
         "System.NullReferenceException"},
        {"no Add", [&] { Make<IL::ICollectionTAdapter<words::Int>>(bare)->Add(1); }, "<none>"},
        {"no Remove", [&] { Make<IL::ICollectionTAdapter<words::Text>>(bare)->Remove(Value("a")); },
         "System.NullReferenceException"},
        {"no indexer of int", [&] { Make<IL::IListTAdapter<words::Int>>(bare)->GetItem(0); },
         "System.NullReferenceException"},
        {"no indexer of text", [&] { Make<IL::IListTAdapter<words::Text>>(bare)->GetItem(0); }, "<none>"},
        {"no CompareTo", [&] { Make<IL::IComparableTAdapter<words::Double>>(bare)->CompareTo(1.0); },
         "System.NullReferenceException"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorType(c.call), c.error) << c.what;
}

TEST_F(AdaptorBodies, ListResultsMustBeTheElementType) {
    TypeHandle engineObject = fake.DefineType({}, "Engine.Object");
    TypeHandle component = fake.DefineType({}, "Engine.Component", TypeKind::Class, engineObject);
    TypeHandle behaviour = fake.DefineType({}, "Engine.ScriptBehaviour", TypeKind::Class, component);
    TypeHandle sceneObject = fake.DefineType({}, "Engine.SceneObject", TypeKind::Class, engineObject);
    TypeHandle list = Class("Mixed");
    // Item i: a text, a number, a script component, a scene object, none.
    Body(
        list, "get_Item", {int32},
        [&](const FakeCall& r_call) -> Value {
            switch (*r_call.args[0].TryGet<std::int32_t>()) {
                case 0:
                    return Value("text");
                case 1:
                    return Value(7);
                case 2:
                    return Value(r_call.domain.NewUninitialised(behaviour));
                case 3:
                    return Value(r_call.domain.NewUninitialised(sceneObject));
                default:
                    return Value();
            }
        },
        object);
    Load();
    auto texts = Make<IL::IListTAdapter<words::Text>>(list);
    auto ints = Make<IL::IListTAdapter<words::Int>>(list);
    auto components = Make<IL::IListTAdapter<words::Component>>(list);
    const std::string ok = "<none>", cast = "System.InvalidCastException";
    struct Case {
        int index;
        std::string asText, asInt, asComponent;
    };
    const Case cases[] = {{0, ok, cast, cast},
                          {1, cast, ok, cast},
                          {2, cast, cast, ok},
                          {3, cast, cast, cast},
                          {4, ok, "System.NullReferenceException", ok}};
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorType([&] { texts->GetItem(c.index); }), c.asText) << c.index;
        EXPECT_EQ(ErrorType([&] { ints->GetItem(c.index); }), c.asInt) << c.index;
        EXPECT_EQ(ErrorType([&] { components->GetItem(c.index); }), c.asComponent) << c.index;
    }
    EXPECT_EQ(ints->GetItem(1), 7);
    EXPECT_EQ(texts->GetItem(0), Value("text"));
}

TEST_F(AdaptorBodies, ABaseCollectionRunsTheStepsTheClassOverridesAndEditsItsListOtherwise) {
    TypeHandle base = fake.DefineType({}, "System.Collections.ObjectModel.Collection`1[System.Int32]");
    Method(base, "InsertItem", {int32, int32});  // the runtime's own step: the base behaviour
    TypeHandle watched = Class("Watched", {}, base);
    Body(watched, "InsertItem", {int32, int32}, [this](const FakeCall& r_call) {
        calls.push_back("InsertItem " + std::to_string(*r_call.args[0].TryGet<std::int32_t>()) + " " +
                        std::to_string(*r_call.args[1].TryGet<std::int32_t>()));
        return Value();
    });
    Method(watched, "ClearItems");
    TypeHandle plain = Class("PlainCollection", {}, base);
    Load();

    auto overriding = Make<IL::CollectionTAdapter<words::Int>>(watched);
    overriding->Add(5);
    overriding->Clear();
    EXPECT_EQ(calls, (std::vector<std::string>{"InsertItem 0 5", "ClearItems"}));
    EXPECT_TRUE(overriding->Items().empty());  // the override did not carry on with the base step

    auto edited = Make<IL::CollectionTAdapter<words::Int>>(plain);
    edited->Add(1);
    edited->Add(3);
    edited->Insert(1, 2);
    edited->SetItem(0, 10);
    EXPECT_TRUE(edited->Remove(3));
    EXPECT_EQ(edited->Items(), (std::vector<std::int32_t>{10, 2}));
    EXPECT_EQ(ErrorType([&] { edited->RemoveAt(2); }), "System.ArgumentOutOfRangeException");
    std::vector<std::int32_t> copy(3);
    edited->CopyTo(copy, 1);
    EXPECT_EQ(copy, (std::vector<std::int32_t>{0, 10, 2}));
    EXPECT_EQ(calls.size(), 2u);

    // Identity equality and hashing without interpreted overrides.
    EXPECT_TRUE(edited->Equals(Value(edited->ILInstance())));
    EXPECT_FALSE(edited->Equals(Value(overriding->ILInstance())));
    EXPECT_EQ(edited->GetHashCode(), edited->ILInstance().IdentityHash());
}

TEST_F(AdaptorBodies, TypedComparisonsWinOverTheObjectOverloads) {
    TypeHandle value = Class("Money");
    Method(value, "CompareTo", {object}, Value(-100), int32);
    Body(
        value, "CompareTo", {int32},
        [](const FakeCall& r_call) { return Value(*r_call.args[0].TryGet<std::int32_t>()); }, int32);
    Method(value, "Equals", {object}, Value(false), boolean);
    Body(
        value, "Equals", {text}, [](const FakeCall& r_call) { return Value(*r_call.args[0].TryText() == "same"); },
        boolean);
    Load();
    EXPECT_EQ(Make<IL::IComparableTAdapter<words::Int>>(value)->CompareTo(3), 3);
    auto equatable = Make<IL::IEquatableTAdapter<words::Text>>(value);
    EXPECT_TRUE(equatable->Equals(Value("same")));
    EXPECT_FALSE(equatable->Equals(Value("other")));
}

}  // namespace
