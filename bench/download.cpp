// Downloads against a real nginx on loopback, with the engine player paced at 60 frames a second
// (as the product runs it), so poll periods and frame granularity count as they do for users.
//
//   GAMEHOST_BENCH_URL   base address of a server holding the tree below (else one is started)
//   GAMEHOST_BENCH_TREE  folder of the tree (default /tmp/gamehost-bench-tree), made by
//                        bench/compare.sh download: big/f00..f19 (50 MiB), huge.bin (1 GiB),
//                        small/s000..s499 (64 KiB)
//
// Counter "cpu_s": process CPU seconds per iteration (network thread and merge included).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "bench/ProcessFigures.h"
#include "content/download/Downloader.h"
#include "content/download/DownloaderGroup.h"
#include "content/http/Http.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/events/GameFrameEvent.h"
#include "core/lifecycle/SingletonBase.h"
#include "core/util/Exception.h"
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

using benchfigures::CpuSeconds;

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

std::string Numbered(const std::string& r_prefix, int r_index, int r_digits) {
    std::string n = std::to_string(r_index);
    n.insert(0, static_cast<std::size_t>(r_digits) - n.size(), '0');
    return r_prefix + n;
}

// What one measured run did: wall and CPU seconds of the download alone, and whether every file
// arrived whole (same size as its source in the tree).
struct Outcome {
    double wall = 0;
    double cpu = 0;
    std::string error;
};

using Clock = std::chrono::steady_clock;

// One group of r_count files from r_folder, lengths given as the boot's bundle list gives them (the
// probes are not what is measured). The host is made, and earlier output removed, before the clock
// starts.
Outcome RunGroupOnce(Host& r_host, const std::string& r_base, const std::string& r_folder, const std::string& r_prefix,
                     int r_count, int r_digits, const std::string& r_out) {
    std::filesystem::remove_all(r_out);
    auto group = std::make_shared<GAME::DownloaderGroup>();
    std::uint64_t length = 0;
    for (int i = 0; i < r_count; ++i) {
        const std::string name = Numbered(r_prefix, i, r_digits);
        length = std::filesystem::file_size(Tree() + "/" + r_folder + "/" + name);
        group->Add(r_base + r_folder + "/" + name, r_out + "/" + name, length);
    }
    Outcome outcome;
    bool ended = false;
    group->onCompleteAll = [&](GAME::DownloaderGroup&, std::exception_ptr r_error) {
        ended = true;
        if (r_error) outcome.error = "the group failed: " + core::ExceptionMessage(r_error);
    };
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    group->Start();
    r_host.RunUntil([&] { return ended; });
    outcome.wall = std::chrono::duration<double>(Clock::now() - start).count();
    outcome.cpu = CpuSeconds() - cpu;
    for (int i = 0; i < r_count && outcome.error.empty(); ++i) {
        const std::string name = Numbered(r_prefix, i, r_digits);
        std::error_code ec;
        if (std::filesystem::file_size(r_out + "/" + name, ec) != length || ec) outcome.error = name + " is not whole";
    }
    return outcome;
}

Outcome RunRangedOnce(Host& r_host, const std::string& r_url, const std::string& r_target, std::uint32_t r_threads,
                      std::uint64_t r_blockMiB, std::uint64_t r_expected) {
    std::filesystem::remove(r_target);
    auto token = std::make_shared<GAME::Downloader::Token>();
    token->SetThreadMax(r_threads);
    token->SetBlockMax(r_blockMiB * 1048576);
    auto downloader = std::make_shared<GAME::Downloader>(r_url, r_target, token);
    Outcome outcome;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    auto task = downloader->StartAsync();
    r_host.RunUntil([&] { return task.IsCompleted(); });
    outcome.wall = std::chrono::duration<double>(Clock::now() - start).count();
    outcome.cpu = CpuSeconds() - cpu;
    std::error_code ec;
    if (task.Result())
        outcome.error = "the download failed";
    else if (std::filesystem::file_size(r_target, ec) != r_expected || ec)
        outcome.error = "the file is not whole";
    return outcome;
}

void Report(benchmark::State& r_state, const Outcome& r_outcome, double& r_cpu) {
    if (!r_outcome.error.empty()) r_state.SkipWithError(r_outcome.error.c_str());
    r_state.SetIterationTime(r_outcome.wall);
    r_cpu += r_outcome.cpu;
}

void RunGroup(benchmark::State& r_state, const std::string& r_folder, const std::string& r_prefix, int r_count,
              int r_digits) {
    if (!std::filesystem::exists(Tree() + "/" + r_folder)) {
        r_state.SkipWithError("no tree; run bench/compare.sh download");
        return;
    }
    const std::string base = BaseUrl();
    Host host;
    double cpu = 0;
    for (auto _ : r_state)
        Report(r_state, RunGroupOnce(host, base, r_folder, r_prefix, r_count, r_digits, "/tmp/gamehost-bench-out"),
               cpu);
    std::filesystem::remove_all("/tmp/gamehost-bench-out");
    r_state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_Group20x50MiB(benchmark::State& r_state) { RunGroup(r_state, "big", "f", 20, 2); }

// Five at a time: 100 rounds, each of which transfers in well under a millisecond here, so the
// time over 100 is the cost a block adds beyond its transfer.
void BM_Group500x64KiB(benchmark::State& r_state) { RunGroup(r_state, "small", "s", 500, 3); }

void BM_Downloader1GiB(benchmark::State& r_state) {
    const std::string huge = Tree() + "/huge.bin";
    if (!std::filesystem::exists(huge)) {
        r_state.SkipWithError("no tree; run bench/compare.sh download");
        return;
    }
    const std::string base = BaseUrl();
    const std::string target = "/tmp/gamehost-bench-huge.bin";
    Host host;
    double cpu = 0;
    for (auto _ : r_state)
        Report(r_state,
               RunRangedOnce(host, base + "huge.bin", target, static_cast<std::uint32_t>(r_state.range(0)),
                             static_cast<std::uint64_t>(r_state.range(1)), std::filesystem::file_size(huge)),
               cpu);
    std::filesystem::remove(target);
    r_state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_Group20x50MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Downloader1GiB)
    ->Args({8, 128})
    ->Args({8, 16})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_Group500x64KiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// One measured run for bench/compare.sh, which times the process from outside for its peak memory
// and takes wall and CPU time from the line printed here ("wall_s cpu_s"):
//   bench_download --group BASE_URL FOLDER PREFIX COUNT DIGITS OUT
//   bench_download --ranged URL TARGET THREADS BLOCK_MIB
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--group" || mode == "--ranged") {
        Outcome outcome;
        {
            Host host;
            if (mode == "--group" && argc == 8)
                outcome =
                    RunGroupOnce(host, argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]), argv[7]);
            else if (mode == "--ranged" && argc == 6)
                outcome = RunRangedOnce(host, argv[2], argv[3], static_cast<std::uint32_t>(std::atoi(argv[4])),
                                        static_cast<std::uint64_t>(std::atoll(argv[5])),
                                        std::filesystem::file_size(Tree() + "/huge.bin"));
            else
                outcome.error = "bad arguments";
        }
        if (!outcome.error.empty()) {
            std::fprintf(stderr, "bench_download: %s\n", outcome.error.c_str());
            return 1;
        }
        std::printf("%.6f %.6f\n", outcome.wall, outcome.cpu);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
