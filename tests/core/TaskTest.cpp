#include <gtest/gtest.h>

#include <thread>

#include "core/async/Task.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "tests/support/EngineFixture.h"

namespace {

using core::Task;
using core::TaskCompletionSource;

class TaskTest : public testsupport::EngineTest {
protected:
    TaskTest() { VORODE::GameThreadSingleton::instance().Cache(); }
};

Task<int> AddOne(Task<int> r_input, std::vector<std::string>& r_trace) {
    r_trace.push_back("started");
    int value = co_await r_input;
    r_trace.push_back("resumed");
    co_return value + 1;
}

TEST_F(TaskTest, ARoutineRunsToItsFirstSuspensionAndResumesInsideTheCompletingCall) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    Task<int> result = AddOne(source.task(), trace);
    EXPECT_EQ(trace, (std::vector<std::string>{"started"}));
    EXPECT_FALSE(result.IsCompleted());
    source.SetResult(41);
    EXPECT_EQ(trace, (std::vector<std::string>{"started", "resumed"}));
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.Result(), 42);
}

TEST_F(TaskTest, AnAlreadyCompletedTaskDoesNotSuspend) {
    std::vector<std::string> trace;
    Task<int> result = AddOne(Task<int>::FromResult(1), trace);
    EXPECT_EQ(result.Result(), 2);
}

TEST_F(TaskTest, CompletionOnAnotherThreadResumesOnTheMainThreadInTheNextDrain) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    auto routine = [&]() -> Task<void> {
        co_await source.task();
        resumedOn = std::this_thread::get_id();
    };
    Task<void> done = routine();
    std::thread([&] { source.SetResult(7); }).join();
    EXPECT_FALSE(done.IsCompleted()) << "the resumption waits for the main thread";
    Frame();
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, ATaskCompletesOnceAndEachAwaiterResumesOnce) {
    TaskCompletionSource<void> source;
    int resumed = 0;
    auto waiter = [&]() -> Task<void> {
        co_await source.task();
        ++resumed;
    };
    Task<void> first = waiter();
    Task<void> second = waiter();
    EXPECT_TRUE(source.TrySetResult());
    EXPECT_FALSE(source.TrySetResult());
    EXPECT_THROW(source.SetResult(), core::TaskAlreadyCompleted);
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_EQ(resumed, 2);
}

TEST_F(TaskTest, FailuresReachTheAwaiterAndUnobservedOnesAreLogged) {
    auto failing = []() -> Task<int> {
        throw std::runtime_error("routine failed");
        co_return 0;
    };
    auto observer = [&]() -> Task<std::string> {
        try {
            co_await failing();
        } catch (const std::exception& e) {
            co_return std::string(e.what());
        }
        co_return std::string();
    };
    EXPECT_EQ(observer().Result(), "routine failed");
    EXPECT_FALSE(log().Contains("任务失败，无人等待其结果"));
    { Task<int> ignored = failing(); }
    EXPECT_TRUE(log().Contains("任务失败，无人等待其结果 : routine failed"));
}

struct Witness {
    bool* destroyed;
    ~Witness() { *destroyed = true; }
};

TEST_F(TaskTest, RoutinesWaitingOnATaskThatCanNeverCompleteAreDestroyed) {
    bool destroyed = false;
    bool resumed = false;
    Task<void> outer;
    {
        TaskCompletionSource<int> source;
        auto routine = [&](Task<int> r_input) -> Task<void> {
            Witness witness{&destroyed};
            co_await r_input;
            resumed = true;
        };
        outer = routine(source.task());
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed) << "the suspended frame went with the last completion source";
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(outer.IsAbandoned());
}

TEST_F(TaskTest, ContinueWithRunsAtOnceOrOnCompletion) {
    TaskCompletionSource<int> source;
    int seen = 0;
    source.task().ContinueWith([&](const Task<int>& r_task) { seen = r_task.Result(); });
    EXPECT_EQ(seen, 0);
    source.SetResult(5);
    EXPECT_EQ(seen, 5);
    Task<int>::FromResult(9).ContinueWith([&](const Task<int>& r_task) { seen = r_task.Result(); });
    EXPECT_EQ(seen, 9);
}

}  // namespace
