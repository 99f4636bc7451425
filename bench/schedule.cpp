// The scheduler's per-frame tick with many pending entries. Each benchmark reports the heap
// allocations per frame ("allocs"), counted by replacing the global operator new, and the time
// per entry ("ns_per_entry").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/lifecycle/SingletonBase.h"
#include "core/schedule/Schedule.h"
#include "platform/engine/Player.h"
#include "platform/log/Log.h"

namespace {
std::atomic<std::int64_t> g_allocations{0};
}

// The replaced forms pair malloc with free themselves; GCC cannot see that through the operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t r_size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(r_size == 0 ? 1 : r_size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t r_size) { return operator new(r_size); }
void operator delete(void* r_block) noexcept { std::free(r_block); }
void operator delete[](void* r_block) noexcept { std::free(r_block); }
void operator delete(void* r_block, std::size_t) noexcept { std::free(r_block); }
void operator delete[](void* r_block, std::size_t) noexcept { std::free(r_block); }
#pragma GCC diagnostic pop

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// r_plain untagged entries and r_tagged tagged ones, none of which comes due while measured.
void FillSchedule(int r_plain, int r_tagged, std::vector<char>& r_owners) {
    VORODE::Schedule& schedule = VORODE::Schedule::instance();
    r_owners.assign(static_cast<std::size_t>(r_plain + r_tagged), 0);
    int fired = 0;
    for (int i = 0; i < r_plain; ++i) {
        const void* owner = &r_owners[static_cast<std::size_t>(i)];
        if (i % 2 == 0)
            schedule.DelayToDo(owner, 1.0e9f, [&fired] { ++fired; });
        else
            schedule.DelayFrameRate(owner, 1 << 30, [&fired] { ++fired; });
    }
    for (int i = 0; i < r_tagged; ++i) {
        const void* owner = &r_owners[static_cast<std::size_t>(r_plain + i)];
        std::string tag = "tag" + std::to_string(i % 64);
        if (i % 2 == 0)
            schedule.DelayToDo(
                owner, 1.0e9f, [&fired] { ++fired; }, tag);
        else
            schedule.DelayFrameRate(
                owner, 1 << 30, [&fired] { ++fired; }, tag);
    }
}

void BM_ScheduleSteadyTick(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    const int plain = static_cast<int>(r_state.range(0));
    const int tagged = static_cast<int>(r_state.range(1));
    {
        platform::engine::Player player;
        std::vector<char> owners;
        FillSchedule(plain, tagged, owners);
        for (int i = 0; i < 3; ++i) player.RunFrame(kFrame);  // the key snapshot reaches its size

        const std::int64_t before = g_allocations.load(std::memory_order_relaxed);
        for (auto _ : r_state) player.RunFrame(kFrame);
        const std::int64_t allocations = g_allocations.load(std::memory_order_relaxed) - before;

        const double entries = static_cast<double>(plain + tagged);
        r_state.SetItemsProcessed(static_cast<std::int64_t>(r_state.iterations()) * (plain + tagged));
        r_state.counters["ns_per_entry"] =
            benchmark::Counter(entries * static_cast<double>(r_state.iterations()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        r_state.counters["allocs"] =
            benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    }
    RURIZODEVU::SingletonRetirement::RetireAll();
}
BENCHMARK(BM_ScheduleSteadyTick)
    ->Args({10000, 10000})
    ->Args({0, 20000})
    ->Args({20000, 0})
    ->Unit(benchmark::kMicrosecond);

// For comparison: the same store while 200 more untagged entries come due every other frame and
// are asked for again by their own callbacks; each request makes its entry on the heap.
void BM_ScheduleTickWithChurn(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    {
        platform::engine::Player player;
        std::vector<char> owners;
        FillSchedule(10000, 10000, owners);
        std::vector<char> busy(200, 0);
        std::function<void(int)> again = [&](int r_index) {
            VORODE::Schedule::instance().DelayFrameRate<int>(&busy[static_cast<std::size_t>(r_index)], 1, again,
                                                             r_index);
        };
        for (int i = 0; i < 200; ++i) again(i);
        for (int i = 0; i < 3; ++i) player.RunFrame(kFrame);
        const std::int64_t before = g_allocations.load(std::memory_order_relaxed);
        for (auto _ : r_state) player.RunFrame(kFrame);
        r_state.counters["allocs"] =
            benchmark::Counter(static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before),
                               benchmark::Counter::kAvgIterations);
        r_state.counters["ns_per_entry"] =
            benchmark::Counter(20200.0 * static_cast<double>(r_state.iterations()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    RURIZODEVU::SingletonRetirement::RetireAll();
}
BENCHMARK(BM_ScheduleTickWithChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
