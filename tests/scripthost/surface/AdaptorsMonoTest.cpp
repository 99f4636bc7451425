// Interpreted classes on the embedded Mono (managed/fixtures/Adaptors.cs) held by host code through
// the cross-binding adaptors' instance objects: sorted, enumerated, edited and stepped through the
// host-side class-library interfaces. One process per case (CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adaptors/AGameThreadAdapter.h"
#include "adaptors/CollectionTAdapter.h"
#include "adaptors/IAsyncStateMachineAdaptor.h"
#include "adaptors/IComparableAdapter.h"
#include "adaptors/IComparableTAdapter.h"
#include "adaptors/IEnumerableAdapter.h"
#include "adaptors/IEnumerableTAdapter.h"
#include "adaptors/IListAdapter.h"
#include "adaptors/IListTAdapter.h"
#include "adaptors/RoutineAdapter.h"
#include "core/dispatch/AGameThread.h"
#include "platform/clock/Clock.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostSideObjects.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/support/EngineFixture.h"

namespace {

using IL::ClrController;
using platform::clr::ManagedRef;
using platform::clr::Value;
namespace words = IL::words;

constexpr const char* kDemo = "GAME.AdaptorsDemo";

class AdaptorsOnMono : public testsupport::EngineTest {
protected:
    AdaptorsOnMono() {
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }
    static Value Call(const char* r_method, const std::vector<Value>& r_args) {
        return ClrController::CallFunction(kDemo, r_method, {}, r_args);
    }
    static ManagedRef Make(const std::string& r_what) {
        Value made = Call("Make", {Value(r_what)});
        return *made.TryObject();
    }
    template <class A>
    static std::shared_ptr<typename A::Adaptor> Wrap(const std::string& r_what) {
        return std::make_shared<typename A::Adaptor>(ClrController::appDomain(), Make(r_what));
    }
};

TEST_F(AdaptorsOnMono, HostCodeSortsInterpretedComparablesAndComparesThemWithIntegers) {
    std::vector<std::shared_ptr<IL::IComparableAdapter::Adaptor>> items;
    for (const char* rank : {"5", "2", "9", "1"}) items.push_back(Wrap<IL::IComparableAdapter>(rank));
    std::sort(items.begin(), items.end(),
              [](const auto& r_a, const auto& r_b) { return r_a->CompareTo(Value(r_b->ILInstance())) < 0; });
    std::vector<int> ranks;
    for (const auto& item : items) ranks.push_back(*Call("RankOf", {Value(item->ILInstance())}).TryGet<std::int32_t>());
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 5, 9}));
    EXPECT_EQ(items.front()->ToString(), "rank 1");

    auto typed = Wrap<IL::IComparableTAdapter<words::Int>>("4");
    EXPECT_LT(typed->CompareTo(7), 0);
    EXPECT_EQ(typed->CompareTo(4), 0);
    EXPECT_GT(typed->CompareTo(-1), 0);
    EXPECT_TRUE(log().Texts(platform::log::Level::Error).empty());
}

TEST_F(AdaptorsOnMono, HostCodeEnumeratesAnInterpretedSequenceAndStepsItsIteratorAsARoutine) {
    auto countdown = Wrap<IL::IEnumerableAdapter>("countdown");
    std::shared_ptr<System::IEnumerator> walk = countdown->GetEnumerator();
    ASSERT_NE(walk, nullptr);
    std::vector<Value> seen;
    while (walk->MoveNext()) seen.push_back(walk->Current());
    EXPECT_EQ(seen, (std::vector<Value>{Value(3), Value(2), Value(1), Value("lift-off")}));

    // The iterator itself, run by the engine once a frame.
    std::shared_ptr<System::IEnumerator> routine = Wrap<IL::RoutineAdapter>("routine");
    int steps = 0;
    player().CreateObject("runner").AddComponent<platform::engine::Component>().StartRoutine([&, routine] {
        ++steps;
        return !routine->MoveNext();
    });
    Frames(8);
    EXPECT_EQ(steps, 5);  // four items, then the end

    // A sequence of T written the common way: public GetEnumerator and Current.
    auto squares = Wrap<IL::IEnumerableTAdapter<words::Int>>("squares");
    std::shared_ptr<System::Generic::IEnumeratorT<std::int32_t>> numbers = squares->GetEnumeratorT();
    ASSERT_NE(numbers, nullptr);
    std::vector<int> values;
    while (numbers->MoveNext()) values.push_back(numbers->CurrentT());
    EXPECT_EQ(values, (std::vector<int>{1, 4, 9, 16}));
    EXPECT_TRUE(log().Texts(platform::log::Level::Error).empty());
}

TEST_F(AdaptorsOnMono, AnInterpretedEnumeratorReachesHostCodeAsItsOneInstanceObjectAndStepsGuarded) {
    std::shared_ptr<System::IEnumerator> walk = Wrap<IL::IEnumerableAdapter>("faulty")->GetEnumerator();
    auto routine = std::dynamic_pointer_cast<IL::RoutineAdapter::Adaptor>(walk);
    ASSERT_NE(routine, nullptr) << "an iterator's enumerator is the routine adaptor's instance object";
    core::Value again = IL::HostSideObjects::Of(ClrController::appDomain(), routine->ILInstance());
    EXPECT_EQ(again.TryHost<IL::AdaptorObject>(), routine) << "the one the cache keeps for the instance";
    EXPECT_TRUE(walk->MoveNext());
    EXPECT_EQ(walk->Current(), Value(1));
    EXPECT_FALSE(walk->MoveNext()) << "the step that throws ends the walk instead of reaching host code";
    const std::vector<std::string> errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("the walk broke\n"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("at GAME.Faulty"), std::string::npos) << errors[0];
}

TEST_F(AdaptorsOnMono, HostCodeEditsInterpretedListsThroughTheirOwnMembers) {
    auto names = Wrap<IL::IListTAdapter<words::Text>>("names");
    names->Add(Value("ann"));
    names->Add(Value("bob"));
    names->Insert(1, Value("cy"));
    EXPECT_EQ(names->Count(), 3);
    EXPECT_EQ(names->IndexOf(Value("bob")), 2);  // not LastIndexOf
    EXPECT_EQ(names->GetItem(1), Value("cy"));
    EXPECT_TRUE(names->Remove(Value("ann")));
    std::vector<Value> copy(3);
    names->CopyTo(copy, 1);
    EXPECT_EQ(copy, (std::vector<Value>{Value(), Value("cy"), Value("bob")}));

    auto bag = Wrap<IL::IListAdapter>("bag");
    EXPECT_EQ(bag->Add(Value("x")), 0);
    EXPECT_EQ(bag->Add(Value(5)), 1);
    EXPECT_EQ(bag->Add(Value("y")), 2);
    bag->Remove(Value(5));  // the explicit Remove, not the explicit RemoveAt listed before it
    EXPECT_EQ(bag->Count(), 2);
    EXPECT_EQ(bag->GetItem(1), Value("y"));
    EXPECT_TRUE(bag->Contains(Value("x")));
    std::shared_ptr<System::IEnumerator> walk = bag->GetEnumerator();
    ASSERT_NE(walk, nullptr);
    std::vector<Value> seen;
    while (walk->MoveNext()) seen.push_back(walk->Current());
    EXPECT_EQ(seen, (std::vector<Value>{Value("x"), Value("y")}));
    bag->Add(Value(3));
    std::vector<Value> items(3);
    bag->CopyTo(items, 0);  // boxed values come back as they are
    EXPECT_EQ(items, (std::vector<Value>{Value("x"), Value("y"), Value(3)}));
    EXPECT_TRUE(log().Texts(platform::log::Level::Error).empty());
}

TEST_F(AdaptorsOnMono, ABaseCollectionRunsTheInterpretedStepAndHostCodeStepsAStateMachine) {
    auto journaled = Wrap<IL::CollectionTAdapter<words::Int>>("journaled");
    journaled->Add(4);
    journaled->Add(6);
    EXPECT_TRUE(journaled->Items().empty());
    Value journal = Call("CollectionJournal", {});
    ASSERT_NE(journal.TryText(), nullptr);
    EXPECT_EQ(*journal.TryText(), "insert 0=4;insert 0=6;");

    ManagedRef machine = Make("machine");
    auto stepped = std::make_shared<IL::IAsyncStateMachineAdaptor::Adaptor>(ClrController::appDomain(), machine);
    System::IAsyncStateMachine& host = *stepped;
    host.MoveNext();
    host.MoveNext();
    host.SetStateMachine(Value(machine));
    EXPECT_EQ(*Call("JournalOf", {Value(machine)}).TryText(), "step 0;step 1;set;");
}

class WorkersOnMono : public AdaptorsOnMono {
protected:
    WorkersOnMono() { VORODE::AGameThread::SetSleeper(sleeper); }
    ~WorkersOnMono() override { VORODE::AGameThread::SetSleeper(nullptr); }
    static std::string Journal() { return *ClrController::CallFunction("GAME.Ticker", "Journal", {}, {}).TryText(); }
    static bool Flag(const char* r_class, const char* r_method) {
        return *ClrController::CallFunction(r_class, r_method, {}, {}).TryGet<bool>();
    }

    std::shared_ptr<platform::clock::SteppedSleeper> sleeper = std::make_shared<platform::clock::SteppedSleeper>();
};

TEST_F(WorkersOnMono, AnInterpretedWorkerPassesOnItsOwnThreadUntilItAnswersFalse) {
    Value ticker = ClrController::CallFunction("GAME.Ticker", "Run", {}, {});
    ASSERT_NE(ticker.TryObject(), nullptr);
    // Host code that meets the instance meets its worker.
    std::shared_ptr<IL::AdaptorObject> host =
        IL::HostSideObjects::Of(ClrController::appDomain(), *ticker.TryObject()).TryHost<IL::AdaptorObject>();
    auto worker = std::dynamic_pointer_cast<IL::AGameThreadAdapter::Adaptor>(host);
    ASSERT_NE(worker, nullptr);
    sleeper->Release(5);
    // The worker ends by itself after its third pass; its last act is OnAbort.
    ASSERT_TRUE(worker->WaitForIdle());
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_EQ(Journal(), "start self;pass on worker;abort;passes 3");
    EXPECT_EQ(sleeper->LastDuration().count(), 200);  // 10 ms asked, 200 ms the shortest
    EXPECT_TRUE(log().Texts(platform::log::Level::Error).empty());
}

TEST_F(WorkersOnMono, EveryWorkerNamesItsOwnInterval) { EXPECT_TRUE(Flag("GAME.Keeper", "IntervalIsAbstract")); }

TEST_F(WorkersOnMono, DisposeStopsAWorkerUnlessItsOwnOnDisposeKeepsItRunning) {
    EXPECT_TRUE(Flag("GAME.Keeper", "StartKept"));
    EXPECT_TRUE(Flag("GAME.Keeper", "DisposeKept"));
    EXPECT_FALSE(Flag("GAME.Keeper", "AbortKept"));
    EXPECT_FALSE(Flag("GAME.Keeper", "DisposeTicker"));
    sleeper->Release(100);
}

}  // namespace
