#include "platform/clr/LeaseCounter.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

using platform::clr::LeaseCounter;

// A thread that takes r_count leases of r_counter, waits for the go-ahead, then gives them back.
std::thread Holder(LeaseCounter& r_counter, int r_count, std::promise<void>& r_taken, std::shared_future<void> r_go) {
    return std::thread([&r_counter, r_count, &r_taken, r_go] {
        for (int i = 0; i < r_count; ++i) r_counter.Add(1);
        r_taken.set_value();
        r_go.wait();
        for (int i = 0; i < r_count; ++i) r_counter.Add(-1);
    });
}

TEST(LeaseCounter, TheTotalSumsEveryThreadsLeasesAndEndedThreadsLeaveItAsItWas) {
    LeaseCounter counter;
    LeaseCounter other;
    counter.Add(1);
    std::promise<void> go;
    std::shared_future<void> goAhead = go.get_future().share();
    std::vector<std::promise<void>> taken(3);
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) threads.push_back(Holder(counter, i + 1, taken[i], goAhead));
    for (auto& each : taken) each.get_future().wait();
    EXPECT_EQ(counter.Total(), 1 + 1 + 2 + 3);
    EXPECT_EQ(other.Total(), 0) << "counters are apart";
    go.set_value();
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter.Total(), 1);
    counter.Add(-1);
    EXPECT_EQ(counter.Total(), 0);
}

TEST(LeaseCounter, ACounterGoneBeforeAThreadThatUsedItEndsIsNoHarm) {
    auto counter = std::make_unique<LeaseCounter>();
    std::promise<void> used, gone;
    std::thread thread([&] {
        counter->Add(1);
        counter->Add(-1);
        used.set_value();
        gone.get_future().wait();
        LeaseCounter next;  // a new counter on the same thread gets a slot of its own
        next.Add(1);
        EXPECT_EQ(next.Total(), 1);
        next.Add(-1);
    });
    used.get_future().wait();
    counter.reset();
    gone.set_value();
    thread.join();
}

}  // namespace
