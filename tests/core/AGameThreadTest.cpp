#include "core/dispatch/AGameThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/util/Exception.h"
#include "platform/clock/Clock.h"
#include "platform/log/Log.h"

namespace {

using namespace std::chrono_literals;
using platform::clock::SteppedSleeper;

class Worker final : public VORODE::AGameThread {
public:
    explicit Worker(int r_interval = 50) : interval(r_interval) {}
    ~Worker() override {
        if (onDestroy != nullptr) onDestroy->set_value();
    }

    std::vector<float> Deltas() const {
        std::scoped_lock lock(mutex);
        return deltas;
    }
    int Steps() const { return static_cast<int>(Deltas().size()); }

    int interval;
    std::function<bool(float)> step;  // set before Start()
    std::function<void()> onStart;    // set before Start()
    std::promise<void>* onDestroy = nullptr;
    std::atomic<int> starts{0};
    std::atomic<int> aborts{0};
    std::atomic<int> abortsBeforeStarts{0};
    std::thread::id abortThread;

protected:
    bool OnThreadUpdate(float r_deltaTime) override {
        {
            std::scoped_lock lock(mutex);
            deltas.push_back(r_deltaTime);
        }
        return step ? step(r_deltaTime) : true;
    }
    int updateMillisecond() override { return interval; }
    void OnStart(AGameThread& r_thread) override {
        EXPECT_EQ(&r_thread, this);
        if (onStart) onStart();
        ++starts;
    }
    void OnAbort(AGameThread& r_thread) override {
        EXPECT_EQ(&r_thread, this);
        if (++aborts > starts) ++abortsBeforeStarts;
        std::scoped_lock lock(mutex);
        abortThread = std::this_thread::get_id();
    }

private:
    mutable std::mutex mutex;
    std::vector<float> deltas;
};

// A sleep that Abort() cannot cut short, like a plain thread sleep: the worker wakes only when the
// test lets it.
class UninterruptibleSleeper final : public platform::clock::Sleeper {
public:
    bool SleepFor(std::chrono::milliseconds r_duration, std::stop_token) override {
        return stepped.SleepFor(r_duration, {});
    }
    SteppedSleeper stepped;
};

class AGameThreadTest : public ::testing::Test {
protected:
    AGameThreadTest() {
        platform::clock::SetCurrent(&clock);
        VORODE::AGameThread::SetSleeper(sleeper);
    }
    ~AGameThreadTest() override {
        VORODE::AGameThread::SetSleeper(nullptr);
        platform::clock::SetCurrent(nullptr);
    }
    // Lets the worker wake from its sleep number r_sleeps and waits until it sleeps again.
    void StepAfter(int r_sleeps) {
        sleeper->Release();
        ASSERT_TRUE(sleeper->WaitForSleeps(r_sleeps + 1));
    }

    platform::clock::ManualClock clock;
    std::shared_ptr<SteppedSleeper> sleeper = std::make_shared<SteppedSleeper>();
    platform::log::CaptureSink log;
};

TEST_F(AGameThreadTest, TheIntervalIsTheStepTimeButNeverUnder200Milliseconds) {
    const std::pair<int, int> cases[] = {{50, 200}, {-5, 200}, {200, 200}, {201, 201}, {1000, 1000}};
    int sleeps = 0;
    for (auto [asked, expected] : cases) {
        SCOPED_TRACE(asked);
        auto worker = std::make_shared<Worker>(asked);
        worker->Start();
        ASSERT_TRUE(sleeper->WaitForSleeps(++sleeps));
        EXPECT_EQ(sleeper->LastDuration(), std::chrono::milliseconds(expected));
        worker->Abort();
        ASSERT_TRUE(worker->WaitForIdle());
    }
}

TEST_F(AGameThreadTest, StepsComeAtOnceAndThenEveryIntervalWithMonotonicDeltas) {
    auto worker = std::make_shared<Worker>();
    worker->onStart = [&] { clock.Advance(300ms); };  // time passing between Start() and the first step
    worker->Start();
    ASSERT_TRUE(sleeper->WaitForSleeps(1));
    clock.Advance(1500ms);
    StepAfter(1);
    clock.Advance(250ms);
    StepAfter(2);
    std::vector<float> deltas = worker->Deltas();
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_FLOAT_EQ(deltas[0], 0.3f);
    EXPECT_FLOAT_EQ(deltas[1], 1.5f);
    EXPECT_FLOAT_EQ(deltas[2], 0.25f);

    // A new run measures its first delta from its own start, not from the old run's last step.
    worker->Abort();
    ASSERT_TRUE(worker->WaitForIdle());
    clock.Advance(10s);
    worker->onStart = nullptr;
    worker->Start();
    ASSERT_TRUE(sleeper->WaitForSleeps(4));
    EXPECT_FLOAT_EQ(worker->Deltas().back(), 0.0f);
    worker->Abort();
    EXPECT_TRUE(worker->WaitForIdle());
    EXPECT_EQ(worker->starts, 2);
    EXPECT_EQ(worker->aborts, 2);
}

TEST_F(AGameThreadTest, AStepThatSaysStopOrThrowsEndsTheRunOnTheWorker) {
    struct Case {
        const char* name;
        std::function<bool(float)> step;
        const char* logged;
    };
    const Case cases[] = {
        {"returns false", [](float) { return false; }, nullptr},
        {"throws", [](float) -> bool { throw core::Exception("step failed"); }, "step failed\n"},
        {"throws plainly", [](float) -> bool { throw std::runtime_error("plain"); }, "plain\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto worker = std::make_shared<Worker>();
        worker->step = c.step;
        worker->Start();
        ASSERT_TRUE(worker->WaitForIdle());
        EXPECT_FALSE(worker->IsRunning());
        EXPECT_EQ(worker->Steps(), 1);
        EXPECT_EQ(worker->aborts, 1);
        EXPECT_NE(worker->abortThread, std::this_thread::get_id());
        auto errors = log.Texts(platform::log::Level::Error);
        if (c.logged == nullptr) {
            EXPECT_TRUE(errors.empty());
        } else {
            // The message, a line break, the stack trace.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].rfind(c.logged, 0), 0u) << errors[0];
        }
        worker->Abort();  // already stopped: no second OnAbort
        worker->Dispose();
        EXPECT_EQ(worker->aborts, 1);
    }
    EXPECT_EQ(sleeper->SleepsBegun(), 0);
}

TEST_F(AGameThreadTest, AbortWhileTheWorkerSleepsEndsItWithoutAnotherStep) {
    auto worker = std::make_shared<Worker>();
    worker->Start();
    ASSERT_TRUE(sleeper->WaitForSleeps(1));
    worker->Abort();
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_EQ(worker->abortThread, std::this_thread::get_id());
    ASSERT_TRUE(worker->WaitForIdle());
    sleeper->Release(3);
    EXPECT_EQ(worker->Steps(), 1);
    EXPECT_EQ(sleeper->SleepsBegun(), 1);
    EXPECT_EQ(worker->aborts, 1);
}

TEST_F(AGameThreadTest, StartingARunningWorkerDoesNothing) {
    auto worker = std::make_shared<Worker>();
    worker->Start();
    worker->Start();
    ASSERT_TRUE(sleeper->WaitForSleeps(1));
    EXPECT_EQ(worker->starts, 1);
    EXPECT_TRUE(worker->WaitForLoops(1));
    worker->Dispose();
    worker->Dispose();
    EXPECT_EQ(worker->aborts, 1);
    EXPECT_TRUE(worker->WaitForIdle());
}

TEST_F(AGameThreadTest, AWorkerWakingAfterARestartLeavesTheNewRunAlone) {
    auto late = std::make_shared<UninterruptibleSleeper>();
    VORODE::AGameThread::SetSleeper(late);
    auto worker = std::make_shared<Worker>();
    worker->Start();
    ASSERT_TRUE(late->stepped.WaitForSleeps(1));  // the old run sleeps on, deaf to Abort()
    worker->Abort();

    VORODE::AGameThread::SetSleeper(sleeper);
    clock.Advance(1s);
    worker->Start();
    ASSERT_TRUE(sleeper->WaitForSleeps(1));
    clock.Advance(2s);
    late->stepped.Release();
    ASSERT_TRUE(worker->WaitForLoops(1));  // the old loop saw it was stopped and ended
    StepAfter(1);

    std::vector<float> deltas = worker->Deltas();
    ASSERT_EQ(deltas.size(), 3u);  // old run: one step; new run: two
    EXPECT_FLOAT_EQ(deltas[1], 0.0f);
    EXPECT_FLOAT_EQ(deltas[2], 2.0f);
    EXPECT_TRUE(worker->IsRunning());
    EXPECT_EQ(worker->aborts, 1);
    worker->Abort();
    EXPECT_TRUE(worker->WaitForIdle());
    EXPECT_EQ(late->stepped.SleepsBegun(), 1);
}

TEST_F(AGameThreadTest, AThrowingOnStartLeavesTheWorkerStoppedAndStartsNothing) {
    auto worker = std::make_shared<Worker>();
    worker->onStart = [] { throw std::runtime_error("no start"); };
    EXPECT_THROW(worker->Start(), std::runtime_error);
    EXPECT_FALSE(worker->IsRunning());
    worker->Abort();
    EXPECT_EQ(worker->aborts, 0);  // no OnAbort for a run that never started
    EXPECT_EQ(worker->Steps(), 0);

    worker->onStart = nullptr;
    worker->Start();
    ASSERT_TRUE(sleeper->WaitForSleeps(1));
    EXPECT_TRUE(worker->IsRunning());
    worker->Abort();
    EXPECT_TRUE(worker->WaitForIdle());
    EXPECT_EQ(worker->aborts, 1);
}

TEST_F(AGameThreadTest, AnAbortDuringOnStartTakesEffectOnceOnStartHasReturned) {
    auto worker = std::make_shared<Worker>();
    worker->onStart = [&] {
        worker->Abort();
        EXPECT_EQ(worker->aborts, 0);
    };
    worker->Start();
    EXPECT_EQ(worker->starts, 1);
    EXPECT_EQ(worker->aborts, 1);
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_TRUE(worker->WaitForIdle());
    EXPECT_EQ(worker->Steps(), 0);
}

TEST_F(AGameThreadTest, OnStartAndOnAbortRunOncePerRunUnderConcurrentStartAndAbort) {
    auto worker = std::make_shared<Worker>();
    std::atomic<int> steps{0};
    worker->step = [&](float) { return ++steps % 3 != 0; };  // some runs end themselves on the worker
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([worker, t] {
            std::minstd_rand random(static_cast<unsigned>(t) + 1);
            for (int i = 0; i < 300; ++i) {
                if (random() % 2 == 0)
                    worker->Start();
                else
                    worker->Abort();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    worker->Abort();
    ASSERT_TRUE(worker->WaitForIdle());
    EXPECT_GT(worker->starts, 0);
    EXPECT_EQ(worker->starts, worker->aborts);
    EXPECT_EQ(worker->abortsBeforeStarts, 0);
}

TEST_F(AGameThreadTest, AWorkerMustBeSharedToStart) {
    Worker worker;
    EXPECT_THROW(worker.Start(), std::logic_error);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.starts, 0);
}

TEST_F(AGameThreadTest, ARunningWorkerKeepsItselfAliveUntilItsLoopEnds) {
    std::promise<void> destroyed;
    std::future<void> gone = destroyed.get_future();
    auto worker = std::make_shared<Worker>();
    worker->onDestroy = &destroyed;
    worker->Start();
    ASSERT_TRUE(sleeper->WaitForSleeps(1));
    VORODE::AGameThread* raw = worker.get();
    worker.reset();
    EXPECT_EQ(gone.wait_for(0s), std::future_status::timeout);
    raw->Abort();  // still safe: the loop holds the object until it notices, then lets it go
    EXPECT_EQ(gone.wait_for(10s), std::future_status::ready);
}

}  // namespace
