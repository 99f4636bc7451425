// Downloads against a real nginx on loopback, with the engine player paced at 60 frames a second
// (as the product runs it), so poll periods and frame granularity count as they do for users.
//
//   GAMEHOST_BENCH_URL   base address of a server holding the tree below (else one is started)
//   GAMEHOST_BENCH_TREE  folder of the tree (default /tmp/gamehost-bench-tree), made by
//                        bench/download_compare.sh: big/f00..f19 (50 MiB), huge.bin (1 GiB),
//                        small/s000..s499 (64 KiB)
//
// Counter "cpu_s": process CPU seconds per iteration (network thread and merge included).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "content/download/Downloader.h"
#include "content/download/DownloaderGroup.h"
#include "content/http/Http.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/events/GameFrameEvent.h"
#include "core/lifecycle/SingletonBase.h"
#include "platform/engine/Player.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/log/Log.h"
#include "tests/support/NginxServer.h"

namespace {

class Quiet : public platform::log::Sink {
public:
    void Write(platform::log::Level, std::string_view) override {}
};

std::string Tree() {
    const char* tree = std::getenv("GAMEHOST_BENCH_TREE");
    return tree ? tree : "/tmp/gamehost-bench-tree";
}

std::string BaseUrl() {
    if (const char* url = std::getenv("GAMEHOST_BENCH_URL")) return url;
    static std::unique_ptr<testsupport::NginxServer> server;
    if (!server) server = std::make_unique<testsupport::NginxServer>(Tree());
    return server->Url("");
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A player with the start-up services, paced at 60 frames a second.
class Host {
public:
    Host() {
        platform::log::SetSink(&m_quiet);
        VORODE::GameThreadSingleton::instance().Cache();
        VORODE::GameFrameEvent::instance().Cache();
        VORODE::Http::OnInitialize();
    }
    ~Host() {
        m_player.reset();
        RURIZODEVU::SingletonRetirement::RetireAll();
        platform::log::SetSink(nullptr);
    }
    template <class Done>
    void RunUntil(Done&& r_done) {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::microseconds(16667);
        auto next = Clock::now();
        while (!r_done()) {
            m_player->RunFrame(1.0f / 60.0f);
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

private:
    Quiet m_quiet;
    platform::java::FakeJavaBridge m_java;
    std::unique_ptr<platform::engine::Player> m_player = std::make_unique<platform::engine::Player>();
};

// Lengths are given, as the boot's bundle list gives them: the probes are not what is measured.
void RunGroup(benchmark::State& r_state, const std::string& r_folder, const std::string& r_prefix, int r_count,
              int r_digits, std::uint64_t r_length) {
    if (!std::filesystem::exists(Tree() + "/" + r_folder)) {
        r_state.SkipWithError("no tree; run bench/download_compare.sh");
        return;
    }
    const std::string base = BaseUrl();
    const std::string out = "/tmp/gamehost-bench-out";
    double cpu = 0;
    for (auto _ : r_state) {
        Host host;
        std::filesystem::remove_all(out);
        auto group = std::make_shared<GAME::DownloaderGroup>();
        for (int i = 0; i < r_count; ++i) {
            std::string n = std::to_string(i);
            n.insert(0, static_cast<std::size_t>(r_digits) - n.size(), '0');
            group->Add(base + r_folder + "/" + r_prefix + n, out + "/" + r_prefix + n, r_length);
        }
        bool ended = false;
        std::string error;
        group->onCompleteAll = [&](GAME::DownloaderGroup&, std::exception_ptr r_error) {
            ended = true;
            if (r_error) error = "failed";
        };
        const double before = CpuSeconds();
        group->Start();
        host.RunUntil([&] { return ended; });
        cpu += CpuSeconds() - before;
        if (!error.empty()) r_state.SkipWithError("the group failed");
    }
    r_state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_Group20x50MiB(benchmark::State& r_state) { RunGroup(r_state, "big", "f", 20, 2, 50ull * 1048576); }

void BM_Group500x64KiB(benchmark::State& r_state) {
    RunGroup(r_state, "small", "s", 500, 3, 65536);
    // Five at a time: 100 rounds, each of which transfers in well under a millisecond here, so
    // the time over 100 is the cost a block adds beyond its transfer.
}

void BM_Downloader1GiB(benchmark::State& r_state) {
    if (!std::filesystem::exists(Tree() + "/huge.bin")) {
        r_state.SkipWithError("no tree; run bench/download_compare.sh");
        return;
    }
    const std::string base = BaseUrl();
    const auto threads = static_cast<std::uint32_t>(r_state.range(0));
    const auto blockMiB = static_cast<std::uint64_t>(r_state.range(1));
    double cpu = 0;
    for (auto _ : r_state) {
        Host host;
        const std::string target = "/tmp/gamehost-bench-huge.bin";
        std::filesystem::remove(target);
        auto token = std::make_shared<GAME::Downloader::Token>();
        token->SetThreadMax(threads);
        token->SetBlockMax(blockMiB * 1048576);
        auto downloader = std::make_shared<GAME::Downloader>(base + "huge.bin", target, token);
        const double before = CpuSeconds();
        auto task = downloader->StartAsync();
        host.RunUntil([&] { return task.IsCompleted(); });
        cpu += CpuSeconds() - before;
        if (task.Result()) r_state.SkipWithError("the download failed");
        std::filesystem::remove(target);
    }
    r_state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_Group20x50MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Downloader1GiB)
    ->Args({8, 128})
    ->Args({8, 16})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Group500x64KiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
