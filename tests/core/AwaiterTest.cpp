#include "core/schedule/Awaiter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/async/Task.h"
#include "core/schedule/Schedule.h"
#include "tests/support/EngineFixture.h"

namespace {

using VORODE::Awaiter;

class AwaiterTest : public testsupport::EngineTest {};

core::Task<int> CountResumes(std::shared_ptr<Awaiter> r_awaiter, int* r_resumes) {
    co_await r_awaiter;
    ++*r_resumes;
    co_return *r_resumes;
}

TEST_F(AwaiterTest, CompletingTwiceResumesTheWaitingRoutineOnce) {
    auto awaiter = std::make_shared<Awaiter>();
    int resumes = 0;
    core::Task<int> task = CountResumes(awaiter, &resumes);
    EXPECT_EQ(resumes, 0);
    awaiter->Completed();
    awaiter->Completed();
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(task.Result(), 1);

    int callbacks = 0;
    auto plain = std::make_shared<Awaiter>();
    plain->OnCompleted([&] { ++callbacks; });
    plain->Completed();
    plain->Completed();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(plain->IsCompleted());
}

TEST_F(AwaiterTest, CancelBeforeTheAwaitLetsItGoOnAndCancelDuringItChangesNothing) {
    auto early = std::make_shared<Awaiter>();
    early->Cancel();
    int resumes = 0;
    core::Task<int> goesOn = CountResumes(early, &resumes);
    EXPECT_EQ(resumes, 1);
    early->Completed();  // finds no continuation
    EXPECT_EQ(resumes, 1);

    // With a scheduler entry behind it: the routine goes on when the entry fires, not before.
    auto awaiter = VORODE::Schedule::instance().Delay(0.5f);
    int waited = 0;
    core::Task<int> waiting = CountResumes(awaiter, &waited);
    awaiter->Cancel();
    EXPECT_TRUE(awaiter->IsCompleted());
    player().RunFrame(0.25f);
    EXPECT_EQ(waited, 0);
    player().RunFrame(0.25f);
    EXPECT_EQ(waited, 1);
}

TEST_F(AwaiterTest, OnCompletedReplacesTheEarlierContinuation) {
    auto awaiter = std::make_shared<Awaiter>();
    std::string ran;
    awaiter->OnCompleted([&] { ran += "first"; });
    awaiter->OnCompleted([&] { ran += "second"; });
    awaiter->Completed();
    EXPECT_EQ(ran, "second");
}

TEST_F(AwaiterTest, AThrowingContinuationIsLoggedWithItsMessage) {
    auto awaiter = std::make_shared<Awaiter>();
    awaiter->OnCompleted([] { throw std::runtime_error("continuation failed"); });
    awaiter->Completed();
    auto errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    // A time-stamped line: "yyyy-MM-dd HH:mm:ss.fff", two spaces, the message alone.
    EXPECT_EQ(errors[0].size(), 23u + 2u + std::string("continuation failed").size()) << errors[0];
    EXPECT_EQ(errors[0].substr(23), "  continuation failed");
}

struct Flag {
    bool* gone;
    ~Flag() { *gone = true; }
};

core::Task<void> WaitHolding(Awaiter* r_awaiter, bool* r_gone) {
    Flag flag{r_gone};
    co_await *r_awaiter;
}

TEST_F(AwaiterTest, ARoutineWaitingOnAnAwaiterThatGoesIsDestroyedNotLeaked) {
    bool gone = false;
    auto awaiter = std::make_unique<Awaiter>();
    core::Task<void> task = WaitHolding(awaiter.get(), &gone);
    EXPECT_FALSE(gone);
    awaiter.reset();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(task.IsAbandoned());
}

}  // namespace
