#include "core/schedule/Schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "core/lifecycle/PersistentObjectManager.h"
#include "core/util/Exception.h"
#include "tests/support/EngineFixture.h"

namespace {

using VORODE::Awaiter;
using VORODE::SchduleDelayToken;
using VORODE::Schedule;
using VORODE::SCHEDULE::ScheduleController;

constexpr float kQuarter = 0.25f;

class ScheduleTest : public testsupport::EngineTest {
protected:
    Schedule& schedule() { return Schedule::instance(); }
    ScheduleController& controller() { return ScheduleController::instance(); }
    void Tick(int r_count = 1) {
        for (int i = 0; i < r_count; ++i) player().RunFrame(kQuarter);
    }
    // A callback that records its name in the trace.
    std::function<void()> Note(std::string r_name) {
        return [this, name = std::move(r_name)] { trace.push_back(name); };
    }
    std::vector<std::string> TakeTrace() { return std::exchange(trace, {}); }

    std::vector<std::string> trace;
    int ownerA = 0;
    int ownerB = 0;
};

// Frame counts at which each kind of request fires, counted from the request: 0 means inside the
// request itself.
TEST_F(ScheduleTest, RequestsFireOnTheFrameTheirKindPrescribes) {
    struct Case {
        const char* name;
        std::function<void(Schedule&, const void*, std::function<void()>)> request;
        int tick;
    };
    const Case cases[] = {
        {"DelayToDo 1.0", [](Schedule& s, const void* a, auto r_done) { s.DelayToDo(a, 1.0f, r_done); }, 5},
        {"DelayToDo 1.0 tagged", [](Schedule& s, const void* a, auto r_done) { s.DelayToDo(a, 1.0f, r_done, "t"); }, 5},
        {"DelayToDo 0.25", [](Schedule& s, const void* a, auto r_done) { s.DelayToDo(a, 0.25f, r_done); }, 2},
        {"DelayToDo 0.3", [](Schedule& s, const void* a, auto r_done) { s.DelayToDo(a, 0.3f, r_done); }, 2},
        {"DelayToDo 0", [](Schedule& s, const void* a, auto r_done) { s.DelayToDo(a, 0.0f, r_done); }, 0},
        {"DelayToDo -1 tagged", [](Schedule& s, const void* a, auto r_done) { s.DelayToDo(a, -1.0f, r_done, "t"); }, 0},
        {"DelayFrameRate 1", [](Schedule& s, const void* a, auto r_done) { s.DelayFrameRate(a, 1, r_done); }, 2},
        {"DelayFrameRate 3 tagged",
         [](Schedule& s, const void* a, auto r_done) { s.DelayFrameRate(a, 3, r_done, "t"); }, 4},
        {"DelayFrameRate 0", [](Schedule& s, const void* a, auto r_done) { s.DelayFrameRate(a, 0, r_done); }, 0},
        {"DelayFrameRate -2 tagged",
         [](Schedule& s, const void* a, auto r_done) { s.DelayFrameRate(a, -2, r_done, "t"); }, 0},
        {"Delay 1.0", [](Schedule& s, const void*, auto r_done) { s.Delay(1.0f)->OnCompleted(r_done); }, 4},
        {"Delay 0.25", [](Schedule& s, const void*, auto r_done) { s.Delay(0.25f)->OnCompleted(r_done); }, 1},
        {"Delay 1.0 with token",
         [](Schedule& s, const void*, auto r_done) {
             std::shared_ptr<SchduleDelayToken> token;
             s.Delay(1.0f, token)->OnCompleted(r_done);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto requestedAt = player().frameCount();
        std::optional<std::int64_t> firedAt;
        int calls = 0;
        c.request(schedule(), &ownerA, [&] {
            firedAt = player().frameCount() - requestedAt;
            ++calls;
        });
        Tick(8);
        ASSERT_TRUE(firedAt.has_value());
        EXPECT_EQ(*firedAt, c.tick);
        EXPECT_EQ(calls, 1);
        // Nothing is left behind: not even the key of a tagged request.
        EXPECT_EQ(controller().TaggedCount(), 0u);
        EXPECT_EQ(controller().UntaggedCount(), 0u);
    }
}

TEST_F(ScheduleTest, NonPositiveRequestsFireBeforeTheCallReturnsAndHoldNoKey) {
    schedule().DelayToDo(&ownerA, 0.0f, Note("first"), "tag");
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"first"}));
    // The key was given back at once, so the same owner and tag are accepted again right away.
    schedule().DelayToDo(&ownerA, 0.0f, Note("second"), "tag");
    schedule().DelayFrameRate(&ownerA, 0, Note("third"), "tag");
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"second", "third"}));
    EXPECT_TRUE(schedule().Delay(0.0f)->IsCompleted());
    EXPECT_TRUE(schedule().Delay(-1.0f)->IsCompleted());
    EXPECT_EQ(controller().TaggedCount() + controller().UntaggedCount(), 0u);
}

TEST_F(ScheduleTest, DelaysThatAreNotANumberNeverFireAndOnlyCleanEndsThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    schedule().DelayToDo(&ownerA, nan, Note("untagged"));
    schedule().DelayToDo(&ownerA, nan, Note("tagged"), "tag");
    auto awaiter = schedule().Delay(nan);
    Tick(50);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(awaiter->IsCompleted());
    schedule().Clean(&ownerA);
    Tick();
    EXPECT_EQ(controller().TaggedCount(), 0u);
    EXPECT_EQ(controller().UntaggedCount(), 1u);  // the awaited delay belongs to nobody
    schedule().Clean();
    Tick();
    EXPECT_EQ(controller().UntaggedCount(), 0u);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ScheduleTest, ANullOwnerCountsDownSilentlyAndHoldsItsKeyUntilThen) {
    schedule().DelayToDo(nullptr, 0.5f, Note("never"), "tag");
    schedule().DelayToDo(nullptr, 0.5f, Note("never either"));
    schedule().StopScheduleByTag(nullptr, "tag");  // does nothing without an owner
    Tick();
    EXPECT_EQ(controller().TaggedCount(), 1u);
    Tick(2);  // 0.5 - 0.75 < 0: both end, neither calls back
    EXPECT_EQ(controller().TaggedCount(), 0u);
    EXPECT_EQ(controller().UntaggedCount(), 0u);

    schedule().DelayFrameRate(nullptr, 100, Note("never"), "tag");
    Tick();
    EXPECT_EQ(controller().TaggedCount(), 1u);
    schedule().Clean(nullptr);  // the only early end
    Tick();
    EXPECT_EQ(controller().TaggedCount(), 0u);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ScheduleTest, ASecondRequestForAHeldOwnerAndTagIsIgnoredAndNothingElseInterferes) {
    schedule().DelayFrameRate(&ownerA, 1, Note("A/x"), "x");
    schedule().DelayFrameRate(&ownerA, 1, Note("A/x again"), "x");
    schedule().DelayFrameRate<int>(
        &ownerA, 1, [this](int) { trace.push_back("A/x with payload"); }, 7, "x");
    schedule().DelayFrameRate(&ownerB, 1, Note("B/x"), "x");
    schedule().DelayFrameRate(&ownerA, 1, Note("A/y"), "y");
    schedule().DelayFrameRate(&ownerA, 1, Note("A untagged 1"));
    schedule().DelayFrameRate(&ownerA, 1, Note("A untagged 2"));
    Tick(2);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A untagged 2", "A untagged 1", "A/x", "B/x", "A/y"}));
}

TEST_F(ScheduleTest, AnEndedTaggedEntryKeepsItsKeyUntilTheNextTick) {
    for (bool byClean : {false, true}) {
        SCOPED_TRACE(byClean ? "Clean" : "StopScheduleByTag");
        schedule().DelayToDo(&ownerA, 1.0f, Note("ended"), "tag");
        Tick();
        if (byClean)
            schedule().Clean(&ownerA);
        else
            schedule().StopScheduleByTag(&ownerA, "tag");
        schedule().DelayToDo(&ownerA, 0.1f, Note("same frame"), "tag");
        Tick();
        schedule().DelayToDo(&ownerA, 0.1f, Note("after the tick"), "tag");
        Tick(3);
        EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"after the tick"}));
    }
}

TEST_F(ScheduleTest, StopScheduleByTagEndsOnlyThatOwnersTaggedEntry) {
    schedule().DelayFrameRate(&ownerA, 1, Note("A/x"), "x");
    schedule().DelayFrameRate(&ownerB, 1, Note("B/x"), "x");
    schedule().DelayFrameRate(&ownerA, 1, Note("A/y"), "y");
    schedule().DelayFrameRate(&ownerA, 1, Note("A untagged"));
    schedule().StopScheduleByTag(&ownerA, "x");
    schedule().StopScheduleByTag(&ownerA, "");  // untagged entries cannot be stopped this way
    Tick(2);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A untagged", "B/x", "A/y"}));
}

TEST_F(ScheduleTest, ACallbackAskingAgainForItselfIsIgnoredWhenTaggedAndAcceptedWhenNot) {
    std::function<void()> tagged = [&] {
        trace.push_back("tagged");
        schedule().DelayFrameRate(&ownerA, 0, Note("tagged again, at once"), "tag");
        schedule().DelayFrameRate(&ownerA, 1, Note("tagged again, later"), "tag");
    };
    std::function<void()> untagged = [&] {
        trace.push_back("untagged");
        schedule().DelayFrameRate(&ownerA, 1, Note("untagged again"));
    };
    schedule().DelayFrameRate(&ownerA, 1, tagged, "tag");
    schedule().DelayFrameRate(&ownerA, 1, untagged);
    Tick(2);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"untagged", "tagged"}));
    Tick(3);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"untagged again"}));
}

TEST_F(ScheduleTest, OwnersAreComparedByIdentityNotByValue) {
    const std::string first = "owner";
    const std::string second = "owner";
    ASSERT_EQ(first, second);
    schedule().DelayFrameRate(&first, 1, Note("first"), "tag");
    schedule().DelayFrameRate(&second, 1, Note("second"), "tag");
    schedule().DelayFrameRate(&second, 1, Note("second untagged"));
    schedule().Clean(&first);
    Tick(2);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"second untagged", "second"}));
}

TEST_F(ScheduleTest, OneFrameRunsUntaggedNewestFirstThenTaggedInSlotOrder) {
    schedule().DelayFrameRate(&ownerA, 3, Note("tagged a"), "a");
    schedule().DelayFrameRate(&ownerA, 1, Note("tagged b"), "b");
    schedule().DelayFrameRate(&ownerA, 3, Note("tagged c"), "c");
    Tick(2);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"tagged b"}));
    // b's slot was freed by the tick that removed it; the next key takes it, between a and c.
    schedule().DelayFrameRate(&ownerB, 1, Note("tagged d"), "d");
    schedule().DelayFrameRate(&ownerA, 1, Note("untagged 1"));
    schedule().Delay(0.5f)->OnCompleted(Note("awaited 2"));
    schedule().DelayFrameRate(&ownerB, 1, Note("untagged 3"));
    Tick(2);
    EXPECT_EQ(TakeTrace(),
              (std::vector<std::string>{"untagged 3", "awaited 2", "untagged 1", "tagged a", "tagged d", "tagged c"}));
}

TEST_F(ScheduleTest, RequestsMadeDuringATickStartWhereThePassOrderSays) {
    // Each callback fires on the tick after its request; its follow-ups are due at their first tick.
    schedule().DelayToDo(&ownerA, 0.1f, [&] {
        trace.push_back("untagged");
        schedule().DelayToDo(&ownerA, 0.1f, Note("untagged from untagged"));
        schedule().DelayToDo(&ownerA, 0.1f, Note("tagged from untagged"), "u");
    });
    schedule().DelayToDo(
        &ownerA, 0.1f,
        [&] {
            trace.push_back("tagged");
            schedule().DelayToDo(&ownerA, 0.1f, Note("tagged from tagged"), "t2");
            schedule().DelayToDo(&ownerA, 0.1f, Note("untagged from tagged"));
        },
        "t");
    Tick();
    // The tagged snapshot is taken after the untagged pass, so "u" runs in this same frame (after
    // "t", which holds the earlier slot).
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"untagged", "tagged", "tagged from untagged"}));
    Tick();
    EXPECT_EQ(TakeTrace(),
              (std::vector<std::string>{"untagged from tagged", "untagged from untagged", "tagged from tagged"}));
}

TEST_F(ScheduleTest, ACallbackThatEndsEntriesStopsThoseNotYetRunInTheSameFrame) {
    schedule().DelayFrameRate(&ownerB, 1, Note("B untagged, visited before the clean"));
    schedule().DelayFrameRate(&ownerA, 1, Note("A untagged, older"));
    schedule().DelayFrameRate(&ownerB, 1, [&] {
        trace.push_back("cleaner");
        schedule().Clean(&ownerA);
    });
    schedule().DelayFrameRate(&ownerA, 1, Note("A tagged"), "tag");
    Tick(2);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"cleaner", "B untagged, visited before the clean"}));
    Tick();
    EXPECT_EQ(controller().TaggedCount() + controller().UntaggedCount(), 0u);
}

TEST_F(ScheduleTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    schedule().DelayFrameRate(&ownerA, 1, Note("untagged after"));
    schedule().DelayFrameRate(&ownerA, 1, [] { throw core::Exception("host failure"); });
    schedule().DelayFrameRate(
        &ownerA, 1, [] { throw std::runtime_error("plain failure"); }, "tag");
    schedule().DelayFrameRate(&ownerB, 1, Note("tagged after"), "tag");
    Tick(2);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"untagged after", "tagged after"}));
    auto errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 2u);
    // "{0}\n{1}": the message, a line feed, the stack trace (none for a plain exception).
    EXPECT_EQ(errors[0].rfind("host failure\n", 0), 0u) << errors[0];
    EXPECT_GT(errors[0].size(), std::string("host failure\n").size());
    EXPECT_EQ(errors[1], "plain failure\n");
    EXPECT_EQ(controller().TaggedCount() + controller().UntaggedCount(), 0u);
}

TEST_F(ScheduleTest, PayloadFormsHandTheirArgumentToTheCallback) {
    std::vector<std::string> got;
    schedule().DelayToDo<int>(
        &ownerA, 0.1f, [&](int r_value) { got.push_back(std::to_string(r_value)); }, 42);
    schedule().DelayToDo<std::optional<double>>(
        &ownerA, 0.1f, [&](std::optional<double> r_value) { got.push_back(r_value ? "some" : "none"); }, std::nullopt,
        "opt");
    schedule().DelayFrameRate<std::string>(
        &ownerA, 1, [&](std::string r_value) { got.push_back(r_value); }, std::string("text"), "s");
    schedule().DelayFrameRate<std::shared_ptr<int>>(
        nullptr, 1, [&](std::shared_ptr<int>) { got.push_back("null owner"); }, std::make_shared<int>(1));
    schedule().DelayToDo<bool>(
        &ownerA, 0.0f, [&](bool r_value) { got.push_back(r_value ? "true" : "false"); }, true);
    EXPECT_EQ(got, (std::vector<std::string>{"true"}));
    Tick(2);
    EXPECT_EQ(got, (std::vector<std::string>{"true", "42", "none", "text"}));
}

// A routine that waits on the scheduler and records how far it got.
struct Progress {
    bool resumed = false;
    bool frameGone = false;
    bool cancelled = false;
};

struct MarkGone {
    Progress* progress;
    ~MarkGone() { progress->frameGone = true; }
};

core::Task<void> WaitFor(Progress* r_progress, float r_delay) {
    MarkGone mark{r_progress};
    co_await Schedule::instance().Delay(r_delay);
    r_progress->resumed = true;
}

core::Task<void> WaitWithToken(Progress* r_progress, float r_delay, std::shared_ptr<SchduleDelayToken>* r_token) {
    co_await Schedule::instance().Delay(r_delay, *r_token);
    r_progress->cancelled = (*r_token)->cancel();
    r_progress->resumed = true;
}

// The routine's frame keeps its own copy of the awaiter.
core::Task<void> WaitHoldingCopy(std::shared_ptr<Awaiter> r_awaiter) { co_await r_awaiter; }

TEST_F(ScheduleTest, ARoutineResumesInsideTheTickThatCompletesItsDelay) {
    Progress progress;
    core::Task<void> task = WaitFor(&progress, 1.0f);
    Tick(3);
    EXPECT_FALSE(progress.resumed);
    Tick();
    EXPECT_TRUE(progress.resumed);
    EXPECT_TRUE(task.IsCompleted());

    Progress immediate;
    core::Task<void> done = WaitFor(&immediate, 0.0f);
    EXPECT_TRUE(immediate.resumed);  // already completed: the await goes on at once
    EXPECT_TRUE(done.IsCompleted());
}

TEST_F(ScheduleTest, CancellingTheTokenEndsTheWaitAtTheNextTick) {
    Progress progress;
    std::shared_ptr<SchduleDelayToken> token;
    core::Task<void> task = WaitWithToken(&progress, 100.0f, &token);
    ASSERT_NE(token, nullptr);
    Tick();
    token->Cancel();
    EXPECT_FALSE(progress.resumed);
    Tick();
    EXPECT_TRUE(progress.resumed);
    EXPECT_TRUE(progress.cancelled);
    EXPECT_TRUE(token->disposed());

    Progress timedOut;
    std::shared_ptr<SchduleDelayToken> second;
    core::Task<void> other = WaitWithToken(&timedOut, 0.25f, &second);
    Tick();
    EXPECT_TRUE(timedOut.resumed);
    EXPECT_FALSE(timedOut.cancelled);
    EXPECT_TRUE(second->disposed());
    second->Cancel();  // too late: changes nothing
    Tick();
    EXPECT_EQ(controller().UntaggedCount(), 0u);
}

TEST_F(ScheduleTest, CleanOfAnOwnerLeavesAwaitedDelaysAndCleanOfAllDropsTheirRoutines) {
    Progress kept;
    Progress dropped;
    core::Task<void> keptTask = WaitFor(&kept, 0.5f);
    schedule().Clean(&ownerA);
    Tick(2);
    EXPECT_TRUE(kept.resumed);

    core::Task<void> droppedTask = WaitFor(&dropped, 0.5f);
    std::shared_ptr<SchduleDelayToken> token;
    auto awaiter = schedule().Delay(0.5f, token);
    core::Task<void> holdingCopy = WaitHoldingCopy(awaiter);
    schedule().Clean();
    EXPECT_TRUE(token->disposed());
    EXPECT_FALSE(dropped.frameGone);  // not inside Clean: the next tick lets the entry go
    Tick(4);
    EXPECT_FALSE(dropped.resumed);
    EXPECT_FALSE(awaiter->IsCompleted());
    // The routine can never go on; its frame is destroyed instead of leaking.
    EXPECT_TRUE(dropped.frameGone);
    EXPECT_TRUE(droppedTask.IsAbandoned());
    EXPECT_TRUE(holdingCopy.IsAbandoned());
}

TEST_F(ScheduleTest, ARestartDropsPendingEntriesAndTheNextCallMakesAFreshController) {
    Progress progress;
    core::Task<void> task = WaitFor(&progress, 1.0f);
    schedule().DelayToDo(&ownerA, 0.5f, Note("never"), "tag");
    RURIZODEVU::PersistentObjectManager::Clear();
    Tick(8);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(progress.resumed);
    EXPECT_TRUE(progress.frameGone);
    EXPECT_TRUE(task.IsAbandoned());

    // The old controller's key for this owner and tag went with it, so the request is accepted.
    schedule().DelayToDo(&ownerA, 0.1f, Note("after restart"), "tag");
    EXPECT_EQ(controller().TaggedCount(), 1u);
    Tick();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"after restart"}));
}

TEST_F(ScheduleTest, TheControllerLivesOnAPersistentObjectNamedAfterItsType) {
    schedule().DelayToDo(&ownerA, 1.0f, Note("x"));
    platform::engine::SceneObject* object = player().Find("VORODE.SCHEDULE.ScheduleController");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->persistent());
    player().LoadScene("Other");
    Tick(5);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"x"}));
}

}  // namespace
