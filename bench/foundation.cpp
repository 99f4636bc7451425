// Per-frame costs of the framework core: the singleton tick, the frame-event raise, the main-thread
// queue under contention and the delayed-call checker pass. Each benchmark reports heap
// allocations per iteration of its steady state ("allocs").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "core/dispatch/GameThreadSingleton.h"
#include "core/events/GameFrameEvent.h"
#include "core/lifecycle/SingletonBase.h"
#include "core/lifecycle/SingletonManager.h"
#include "platform/engine/Player.h"
#include "platform/log/Log.h"

namespace {
// Only the benchmark's own (main) thread counts, so producer threads don't contend on the counter.
std::atomic<std::int64_t> g_allocations{0};
thread_local bool t_counting = false;
const bool g_mainCounts = (t_counting = true);
}  // namespace

// free() of what the replaced operator new took from malloc() is matched; GCC can't see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t r_size) {
    if (t_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(r_size ? r_size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* r_p) noexcept { std::free(r_p); }
void operator delete(void* r_p, std::size_t) noexcept { std::free(r_p); }

namespace {

class Quiet : public platform::log::Sink {
public:
    void Write(platform::log::Level, std::string_view) override {}
};

struct World {
    Quiet quiet;
    Quiet* previous = static_cast<Quiet*>(platform::log::SetSink(&quiet));
    std::unique_ptr<platform::engine::Player> player = std::make_unique<platform::engine::Player>();
    ~World() {
        player.reset();
        RURIZODEVU::SingletonRetirement::RetireAll();
        platform::log::SetSink(previous);
    }
};

class Ticked final : public RURIZODEVU::SingletonBase {
public:
    std::string_view fullTypeName() const override { return "Bench.Ticked"; }
    int ticks = 0;

protected:
    void OnRelease() override {}
    void OnUpdate() override { ++ticks; }
};

void BM_SingletonManagerTick(benchmark::State& r_state) {
    World world;
    auto& manager = RURIZODEVU::SingletonManager::instance();
    std::vector<std::shared_ptr<Ticked>> singletons;
    for (int i = 0; i < r_state.range(0); ++i) {
        singletons.push_back(std::make_shared<Ticked>());
        manager.RegisterSingleton(singletons.back());
    }
    world.player->SetFixedDeltaTime(1000.0f);
    world.player->RunFrame(0.0f);
    auto before = g_allocations.load();
    for (auto _ : r_state) world.player->RunFrame(0.016f);
    r_state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    r_state.SetItemsProcessed(r_state.iterations() * r_state.range(0));
}
BENCHMARK(BM_SingletonManagerTick)->Arg(1000);

void BM_GameFrameEventRaise(benchmark::State& r_state) {
    World world;
    auto& hub = VORODE::GameFrameEvent::instance();
    int calls = 0;
    for (int i = 0; i < r_state.range(0); ++i)
        hub.AddEvent(VORODE::GameFrameEvent::EventType::Update, [&] { ++calls; });
    world.player->SetFixedDeltaTime(1000.0f);
    world.player->RunFrame(0.0f);
    auto before = g_allocations.load();
    for (auto _ : r_state) world.player->RunFrame(0.016f);
    r_state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    r_state.SetItemsProcessed(r_state.iterations() * r_state.range(0));
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_GameFrameEventRaise)->Arg(10000);

// 8 producer threads post as fast as they can while the main thread drains once per frame.
// Items per second counts calls that ran on the main thread.
// Eight producer threads post calls while the main thread drains them frame after frame, both
// at once, as worker threads hand results over while the game runs. The producers live for the
// whole benchmark (starting and joining threads is not timed); each iteration is one round in
// which they post perFrame calls between them, timed until the main thread has run all of them.
void BM_MainThreadQueue8Producers(benchmark::State& r_state) {
    World world;
    auto& dispatcher = VORODE::GameThreadSingleton::instance();
    world.player->SetFixedDeltaTime(1000.0f);
    constexpr int kProducers = 8;
    const int perProducer = static_cast<int>(r_state.range(0)) / kProducers;
    std::atomic<std::int64_t> ran{0};
    std::atomic<int> round{0};
    std::atomic<bool> stop{false};
    std::vector<std::jthread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&] {
            int seen = 0;
            for (;;) {
                while (round.load(std::memory_order_acquire) == seen && !stop.load(std::memory_order_acquire))
                    std::this_thread::yield();
                if (stop.load(std::memory_order_acquire)) return;
                ++seen;
                for (int i = 0; i < perProducer; ++i)
                    dispatcher.RunOnMainThread([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
            }
        });
    std::int64_t frames = 0;
    std::int64_t expected = 0;
    for (auto _ : r_state) {
        expected += static_cast<std::int64_t>(perProducer) * kProducers;
        round.fetch_add(1, std::memory_order_release);
        while (ran.load(std::memory_order_relaxed) < expected) {
            world.player->RunFrame(0.016f);
            ++frames;
        }
    }
    stop.store(true, std::memory_order_release);
    producers.clear();
    if (ran.load() != expected) r_state.SkipWithError("calls were lost");
    r_state.SetItemsProcessed(ran.load());
    r_state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainThreadQueue8Producers)->Arg(200000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The drain alone: how many allocations a frame makes while it runs queued calls.
void BM_MainThreadDrain(benchmark::State& r_state) {
    World world;
    auto& dispatcher = VORODE::GameThreadSingleton::instance();
    world.player->SetFixedDeltaTime(1000.0f);
    std::int64_t allocationsInDrain = 0;
    int sink = 0;
    for (auto _ : r_state) {
        r_state.PauseTiming();
        for (int i = 0; i < r_state.range(0); ++i) dispatcher.RunOnMainThread([&sink] { ++sink; });
        r_state.ResumeTiming();
        auto before = g_allocations.load();
        world.player->RunFrame(0.016f);
        allocationsInDrain += g_allocations.load() - before;
    }
    r_state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocationsInDrain), benchmark::Counter::kAvgIterations);
    r_state.SetItemsProcessed(r_state.iterations() * r_state.range(0));
}
BENCHMARK(BM_MainThreadDrain)->Arg(10000);

// One checker pass over 10,000 pending delayed calls (half untagged, half tagged), counted down
// but not yet due; reports the pass time and the longest time the lock was held.
void BM_DelayToDoCheckerPass(benchmark::State& r_state) {
    World world;
    auto& dispatcher = VORODE::GameThreadSingleton::instance();
    // Keep the real checker asleep so the benchmark thread makes the passes itself.
    auto sleeper = std::make_shared<platform::clock::SteppedSleeper>();
    VORODE::GameThreadSingleton::SetCheckerSleeper(sleeper);
    std::vector<int> owners(static_cast<std::size_t>(r_state.range(0)));
    for (int i = 0; i < r_state.range(0); ++i) {
        if (i % 2)
            dispatcher.DelayToDo(
                &owners[static_cast<std::size_t>(i)], 1 << 30, [] {}, "tag");
        else
            dispatcher.DelayToDo(nullptr, 1 << 30, [] {});
    }
    sleeper->WaitForSleeps(1);
    dispatcher.RunCheckerPassForTesting();
    dispatcher.TakeLongestLockHold();
    auto before = g_allocations.load();
    for (auto _ : r_state) dispatcher.RunCheckerPassForTesting();
    r_state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    r_state.counters["lock_held_us"] = static_cast<double>(dispatcher.TakeLongestLockHold().count()) / 1000.0;
    r_state.SetItemsProcessed(r_state.iterations() * r_state.range(0));
    world.player.reset();
    RURIZODEVU::SingletonRetirement::RetireAll();
    VORODE::GameThreadSingleton::SetCheckerSleeper(nullptr);
}
BENCHMARK(BM_DelayToDoCheckerPass)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
