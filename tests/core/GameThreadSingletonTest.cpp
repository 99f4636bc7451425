#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/dispatch/GameThreadSingleton.h"
#include "core/util/Exception.h"
#include "tests/support/EngineFixture.h"

namespace {

using VORODE::GameThreadMainThreadArgs;
using VORODE::GameThreadSingleton;

class MainThreadQueueTest : public testsupport::EngineTest {
protected:
    MainThreadQueueTest() { GameThreadSingleton::instance().Cache(); }
    GameThreadSingleton& dispatcher() { return GameThreadSingleton::instance(); }
    std::vector<std::string> ran;
};

TEST_F(MainThreadQueueTest, CallsRunInOrderInTheNextDrainIncludingOnesQueuedByTheDrain) {
    dispatcher().RunOnMainThread([&] { ran.push_back("A"); });
    dispatcher().RunOnMainThread([&] {
        ran.push_back("B");
        dispatcher().RunOnMainThread([&] { ran.push_back("B2"); });
    });
    dispatcher().RunOnMainThread([&](const std::any& r_arg) { ran.push_back(std::any_cast<std::string>(r_arg)); },
                                 std::string("C"));
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C", "B2"}));
}

TEST_F(MainThreadQueueTest, ACancelledCallNeverRunsAndOnRunFollowsTheCall) {
    auto cancelled = dispatcher().RunOnMainThread([&] { ran.push_back("cancelled"); });
    auto watched = dispatcher().RunOnMainThread([&] { ran.push_back("call"); });
    GameThreadMainThreadArgs* seen = nullptr;
    watched->SetOnRun([&](GameThreadMainThreadArgs& r_self) {
        ran.push_back("onRun");
        seen = &r_self;
    });
    cancelled->Cancel();
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"call", "onRun"}));
    EXPECT_EQ(seen, watched.get());
    EXPECT_FALSE(cancelled->enable());
}

TEST_F(MainThreadQueueTest, AThrowingCallEndsTheDrainAndTheRestRunNextFrame) {
    dispatcher().RunOnMainThread([&] { ran.push_back("A"); });
    dispatcher().RunOnMainThread([] { throw std::runtime_error("queued call failed"); });
    dispatcher().RunOnMainThread([&] { ran.push_back("C"); });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(log().Contains("queued call failed"));
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "C"}));
}

TEST_F(MainThreadQueueTest, CallsFromManyThreadsAllArriveInEachProducersOrder) {
    constexpr int kThreads = 8, kEach = 5000;
    std::vector<std::vector<int>> seen(kThreads);
    {
        std::vector<std::jthread> producers;
        for (int t = 0; t < kThreads; ++t)
            producers.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i)
                    dispatcher().RunOnMainThread([&, t, i] { seen[static_cast<std::size_t>(t)].push_back(i); });
            });
        // Drain while the producers are still at work.
        for (int f = 0; f < 3; ++f) Frame();
    }
    Frame();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)], i);
    }
}

// A token goes round a ring of threads; each posts its call, then hands the token on. Every call
// is posted after the one before it returned, so the drains, running meanwhile, must keep that
// order exactly, though each call comes from a different thread than the last. The threads sleep
// until the token is theirs (spinning ones starve each other on a busy machine), and the ring
// stops early at a deadline, so the case stays short under any load.
TEST_F(MainThreadQueueTest, ACallPostedAfterAnotherReturnedOnAnyThreadRunsAfterIt) {
    constexpr int kThreads = 4, kMostCalls = 4000;
    constexpr int kStopped = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<int> order;
    order.reserve(kMostCalls);
    std::atomic<int> token{0};
    std::atomic<int> posted{0};
    {
        std::vector<std::jthread> ring;
        for (int t = 0; t < kThreads; ++t)
            ring.emplace_back([&, t] {
                for (int k = t;; k += kThreads) {
                    for (int seen = token.load(std::memory_order_acquire); seen != k;
                         seen = token.load(std::memory_order_acquire)) {
                        if (seen == kStopped) return;
                        token.wait(seen, std::memory_order_acquire);
                    }
                    if (k == kMostCalls || std::chrono::steady_clock::now() > deadline) {
                        posted.store(k, std::memory_order_relaxed);
                        token.store(kStopped, std::memory_order_release);
                        token.notify_all();
                        return;
                    }
                    dispatcher().RunOnMainThread([&order, k] { order.push_back(k); });
                    token.store(k + 1, std::memory_order_release);
                    token.notify_all();
                }
            });
        while (token.load(std::memory_order_acquire) != kStopped) Frame();
    }
    Frame();
    ASSERT_GT(posted.load(), 0);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(posted.load()));
    for (int k = 0; k < posted.load(); ++k) ASSERT_EQ(order[static_cast<std::size_t>(k)], k) << "at " << k;
}

// Threads that post and end one after another, with no drain in between: each new thread takes
// over the lane (and the unrun calls) the last one left, across several of its segments.
TEST_F(MainThreadQueueTest, CallsOfThreadsThatEndedRunInOrderAheadOfLaterThreads) {
    constexpr int kThreads = 3, kEach = 700;
    std::vector<int> order;
    for (int t = 0; t < kThreads; ++t)
        std::jthread([&, t] {
            for (int i = 0; i < kEach; ++i)
                dispatcher().RunOnMainThread([&order, k = t * kEach + i] { order.push_back(k); });
        }).join();
    Frame();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kThreads * kEach));
    for (int k = 0; k < kThreads * kEach; ++k) ASSERT_EQ(order[static_cast<std::size_t>(k)], k) << "at " << k;
}

// A thread that posted to a dispatcher which is then released posts to the next one, and ends
// only after both are gone.
TEST_F(MainThreadQueueTest, AThreadOutlivingItsDispatcherPostsToTheNextOne) {
    std::atomic<int> step{0};
    std::jthread worker([&] {
        GameThreadSingleton::instance().RunOnMainThread([&] { ran.push_back("old"); });
        step.store(1);
        while (step.load() != 2) std::this_thread::yield();
        GameThreadSingleton::instance().RunOnMainThread([&] { ran.push_back("new"); });
        step.store(3);
        while (step.load() != 4) std::this_thread::yield();
    });
    while (step.load() != 1) std::this_thread::yield();
    GameThreadSingleton::DestroySelf();
    GameThreadSingleton::instance().Cache();
    step.store(2);
    while (step.load() != 3) std::this_thread::yield();
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"new"}));
    GameThreadSingleton::DestroySelf();
    step.store(4);
    worker.join();
}

TEST_F(MainThreadQueueTest, AReleasedDispatcherDropsItsQueueAndANewOneStartsEmpty) {
    dispatcher().RunOnMainThread([&] { ran.push_back("old"); });
    GameThreadSingleton::DestroySelf();
    GameThreadSingleton::instance().RunOnMainThread([&] { ran.push_back("new"); });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"new"}));
}

// Delayed calls, with the checker's 200 ms sleeps stepped by the test.
class DelayedCallTest : public testsupport::EngineTest {
protected:
    DelayedCallTest() : sleeper(std::make_shared<platform::clock::SteppedSleeper>()) {
        GameThreadSingleton::SetCheckerSleeper(sleeper);
        GameThreadSingleton::instance().Cache();
    }
    ~DelayedCallTest() override {
        ShutDownPlayer();
        GameThreadSingleton::SetCheckerSleeper(nullptr);
    }
    GameThreadSingleton& dispatcher() { return GameThreadSingleton::instance(); }

    // Lets the sleeping checker make its next pass and waits until that pass is over (it sleeps
    // again, or it ended because nothing was left).
    void NextPass() {
        sleeper->Release(1);
        WaitForPassEnd();
    }
    // A pass has ended when the checker has begun one more sleep than at the end of the last pass
    // seen (or the checker has ended). Counting from that mark, not from "now", keeps a pass that
    // ended before the test looked from being missed.
    void WaitForPassEnd() {
        for (int i = 0; i < 5000; ++i) {
            if (sleeper->SleepsBegun() > m_passMark || !dispatcher().CheckerRunning()) {
                m_passMark = sleeper->SleepsBegun();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the checker pass did not end";
    }
    // The first pass starts at once when an idle checker gets a request; wait for it.
    void FirstPass() { WaitForPassEnd(); }

    // An action that records its name and the pass (1-based, counted from `from`) it ran in.
    std::function<void()> Record(std::string r_name) {
        return [this, r_name] {
            std::scoped_lock lock(m_mutex);
            m_ran.push_back(r_name + "@" + std::to_string(sleeper->SleepsBegun() - m_passBase + 1));
        };
    }
    void StartCounting() { m_passBase = sleeper->SleepsBegun(); }
    std::vector<std::string> Ran() {
        std::scoped_lock lock(m_mutex);
        return m_ran;
    }

    std::shared_ptr<platform::clock::SteppedSleeper> sleeper;
    int owner1 = 0, owner2 = 0;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_ran;
    std::int64_t m_passBase = 0;
    std::int64_t m_passMark = 0;
};

TEST_F(DelayedCallTest, ADelayRunsInPassCeilingOfMillisecondsOver200PlusOne) {
    struct Case {
        const char* name;
        std::function<void(GameThreadSingleton&, std::function<void()>)> request;
        int pass;
    };
    const Case cases[] = {
        {"0 s", [](auto& d, auto a) { d.DelayToDo(nullptr, 0.0f, a); }, 1},
        {"0.0004 s truncates to 0 ms", [](auto& d, auto a) { d.DelayToDo(nullptr, 0.0004f, a); }, 1},
        {"-5 ms", [](auto& d, auto a) { d.DelayToDo(nullptr, -5, a); }, 1},
        {"1 ms", [](auto& d, auto a) { d.DelayToDo(nullptr, 1, a); }, 2},
        {"0.2 s", [](auto& d, auto a) { d.DelayToDo(nullptr, 0.2f, a); }, 2},
        {"200 ms", [](auto& d, auto a) { d.DelayToDo(nullptr, 200, a); }, 2},
        {"0.25 s", [](auto& d, auto a) { d.DelayToDo(nullptr, 0.25, a); }, 3},
        {"401 ms", [](auto& d, auto a) { d.DelayToDo(nullptr, 401, a); }, 4},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(dispatcher().CheckerRunning());
        StartCounting();
        c.request(dispatcher(), Record(c.name));
        FirstPass();
        for (int i = 0; i < 6 && dispatcher().CheckerRunning(); ++i) NextPass();
        ASSERT_FALSE(dispatcher().CheckerRunning()) << "the checker ends once nothing is pending";
    }
    std::vector<std::string> expected;
    for (const auto& c : cases) expected.push_back(std::string(c.name) + "@" + std::to_string(c.pass));
    EXPECT_EQ(Ran(), expected);
}

TEST_F(DelayedCallTest, TaggedRequestsAreKeyedByOwnerAndTag) {
    auto& d = dispatcher();
    d.DelayToDo(&owner1, 200, Record("first"), "t");
    FirstPass();
    d.DelayToDo(&owner1, 0, Record("same owner and tag: dropped"), "t");
    d.DelayToDo(&owner2, 200, Record("other owner"), "t");
    d.DelayToDo(nullptr, 200, Record("no owner"), "t");
    d.DelayToDo(nullptr, 0, Record("no owner again: dropped"), "t");
    d.DelayToDo(&owner1, 200, Record("empty tag 1"), "");
    d.DelayToDo(&owner1, 200, Record("empty tag 2"), "");
    d.CancelDelayToDo(&owner1, "");  // untagged calls can't be cancelled
    StartCounting();
    NextPass();
    NextPass();
    auto ran = Ran();
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran,
              (std::vector<std::string>{"empty tag 1@2", "empty tag 2@2", "first@1", "no owner@2", "other owner@2"}));
}

TEST_F(DelayedCallTest, DueCallsRunUntaggedNewestFirstThenTaggedInKeyOrder) {
    auto& d = dispatcher();
    d.DelayToDo(&owner1, 200, Record("keep the checker busy"), "busy");
    FirstPass();
    d.DelayToDo(nullptr, 0, Record("u1"));
    d.DelayToDo(&owner1, 0, Record("t1"), "a");
    d.DelayToDo(nullptr, 0, Record("u2"));
    d.DelayToDo(&owner2, 0, Record("t2"), "b");
    StartCounting();
    NextPass();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"u2@1", "u1@1", "keep the checker busy@1", "t1@1", "t2@1"}));
}

TEST_F(DelayedCallTest, CancelPreventsTheCallAndFreesTheKeyAtOnce) {
    auto& d = dispatcher();
    d.DelayToDo(&owner1, 400, Record("cancelled"), "t");
    FirstPass();
    d.CancelDelayToDo(&owner1, "t");
    d.DelayToDo(&owner1, 200, Record("replacement"), "t");
    StartCounting();
    NextPass();
    NextPass();
    NextPass();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"replacement@2"}));
}

TEST_F(DelayedCallTest, AKeyThatHasRunStaysTakenUntilTheNextPass) {
    auto& d = dispatcher();
    d.DelayToDo(&owner1, 0, Record("ran"), "t");
    d.DelayToDo(&owner2, 1000, Record("keeps the checker going"), "x");
    FirstPass();
    ASSERT_EQ(Ran().size(), 1u);
    d.DelayToDo(&owner1, 0, Record("dropped"), "t");
    NextPass();  // removes the finished entry
    StartCounting();
    d.DelayToDo(&owner1, 0, Record("accepted"), "t");
    NextPass();
    EXPECT_EQ(Ran().back(), "accepted@1");
    EXPECT_EQ(Ran().size(), 2u);
}

TEST_F(DelayedCallTest, AThrowingActionIsLoggedAndLaterCallsStillRunOnTime) {
    auto& d = dispatcher();
    // Both requests are made while the checker sleeps, so its next pass sees both however the
    // threads are scheduled.
    int owner = 0;
    d.DelayToDo(
        &owner, 1000, [] {}, "keeps the checker going");
    FirstPass();
    d.DelayToDo(nullptr, 0, [] { throw core::Exception("delayed call failed"); });
    d.DelayToDo(nullptr, 200, Record("later"));
    StartCounting();
    NextPass();
    NextPass();
    EXPECT_EQ(Ran(), (std::vector<std::string>{"later@2"}));
    auto errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("delayed call failed\n")) << errors[0];
}

TEST_F(DelayedCallTest, ActionsMayRequestMoreDelaysAndRunOnTheCheckerThread) {
    auto& d = dispatcher();
    std::thread::id ranOn;
    d.DelayToDo(nullptr, 0, [&] {
        ranOn = std::this_thread::get_id();
        d.DelayToDo(nullptr, 0, Record("chained"));
    });
    StartCounting();
    FirstPass();
    NextPass();
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(Ran(), (std::vector<std::string>{"chained@2"}));
}

TEST_F(DelayedCallTest, ANoneActionIsCountedDownAndRunsNothing) {
    dispatcher().DelayToDo(nullptr, 200, std::function<void()>());
    FirstPass();
    EXPECT_EQ(dispatcher().PendingDelayCount(), 1u);
    NextPass();  // due: nothing to run, disposed
    NextPass();  // removed
    EXPECT_EQ(dispatcher().PendingDelayCount(), 0u);
    NextPass();  // finds nothing and ends
    EXPECT_FALSE(dispatcher().CheckerRunning());
}

TEST(DelayedEntryTest, SubstactTimeCountsDownUntilNothingIsLeft) {
    const struct {
        int miniSecond;
        int passesBeforeDue;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {200, 1}, {201, 2}, {450, 3}};
    for (const auto& c : cases) {
        VORODE::GameThreadDelayEmptyArgs entry([] {}, c.miniSecond);
        int passes = 0;
        while (!entry.SubstactTime(200)) ++passes;
        EXPECT_EQ(passes, c.passesBeforeDue) << c.miniSecond;
        EXPECT_LE(entry.miniSecond, 0);
    }
}

}  // namespace
