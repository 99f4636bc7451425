// Archive extraction: ZIP through the sharded extraction at several thread counts, TAR through its
// per-frame routine, and GZIP decompression. The binary also serves bench/archive_compare.sh:
//   bench_archive --make-tree DIR       writes 2,000 files of 100 KiB, half text and half noise
//   bench_archive --unzip ZIP DIR       ZIP.Unzip(path, DIR) end to end, as the host runs it
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProcessFigures.h"
#include "content/archive/GZIP.h"
#include "content/archive/TAR.h"
#include "content/archive/ZIP.h"
#include "content/archive/ZipExtraction.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "platform/clock/Clock.h"
#include "platform/engine/Player.h"
#include "platform/log/Log.h"
#include "tests/support/ArchiveBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::ArchiveBuilder;
using testsupport::Bytes;

constexpr std::size_t kFileBytes = 100 * 1024;

class Quiet : public platform::log::Sink {
public:
    void Write(platform::log::Level, std::string_view) override {}
};

// Text that deflate shrinks about as much as ordinary prose: words from a fixed vocabulary.
std::string Words(std::size_t r_size, std::uint32_t r_seed) {
    static const std::vector<std::string> vocabulary = [] {
        std::mt19937 random(1);
        std::vector<std::string> words;
        for (int i = 0; i < 5000; ++i) {
            std::string word(2 + random() % 9, 'a');
            for (char& c : word) c = static_cast<char>('a' + random() % 26);
            words.push_back(word);
        }
        return words;
    }();
    std::mt19937 random(r_seed);
    std::string text;
    text.reserve(r_size + 16);
    while (text.size() < r_size) {
        text += vocabulary[random() % vocabulary.size()];
        text += random() % 10 == 0 ? '\n' : ' ';
    }
    text.resize(r_size);
    return text;
}

std::string FileContent(int r_index) {
    return r_index % 2 == 0 ? Words(kFileBytes, static_cast<std::uint32_t>(r_index))
                            : ArchiveBuilder::Noise(kFileBytes, static_cast<std::uint32_t>(r_index));
}

std::string FileName(int r_index) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s/%02d/f%04d.%s", r_index % 2 == 0 ? "text" : "bin", r_index % 20, r_index,
                  r_index % 2 == 0 ? "txt" : "bin");
    return name;
}

const Bytes& MixedZip() {
    static const Bytes zip = [] {
        std::vector<ArchiveBuilder::ZipEntry> entries;
        for (int i = 0; i < 400; ++i) entries.push_back({FileName(i), FileContent(i)});
        return ArchiveBuilder::Zip(entries);
    }();
    return zip;
}

// From the archive's file, as ZIP.Unzip(path) extracts (the file is in the page cache).
void BM_ZipExtraction(benchmark::State& r_state) {
    testsupport::TempFolder out;
    testsupport::TempFolder in;
    const Bytes& zip = MixedZip();
    const std::filesystem::path archive = in.path() / "mixed.zip";
    {
        std::FILE* file = std::fopen(archive.c_str(), "wb");
        if (file == nullptr || std::fwrite(zip.data(), 1, zip.size(), file) != zip.size()) std::abort();
        std::fclose(file);
    }
    for (auto _ : r_state)
        GAME::ZipExtraction::FromFile(archive, out.path()).Run(static_cast<unsigned>(r_state.range(0)));
    if (std::filesystem::file_size(out.path() / FileName(399)) != kFileBytes) r_state.SkipWithError("not extracted");
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations()) * 400 * kFileBytes);
    r_state.counters["threads"] = static_cast<double>(r_state.range(0));
}
BENCHMARK(BM_ZipExtraction)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main-thread cost of TAR extraction: frames until 200 entries are out (the pause elapses
// between frames), so the time per iteration divided by 200 is the work one frame carries.
void BM_TarRoutine(benchmark::State& r_state) {
    Quiet quiet;
    platform::log::SetSink(&quiet);
    platform::clock::ManualClock clock;
    platform::clock::SetCurrent(&clock);
    std::vector<ArchiveBuilder::TarEntry> entries;
    for (int i = 0; i < 200; ++i)
        entries.push_back({"f" + std::to_string(i), Words(16 * 1024, static_cast<std::uint32_t>(i))});
    const Bytes tar = ArchiveBuilder::Tar(entries);
    testsupport::TempFolder out;
    {
        platform::engine::Player player;
        for (auto _ : r_state) {
            bool done = false;
            GAME::TAR::Untar(
                tar, out.path().string(), [&] { done = true; }, [&] { done = true; });
            while (!done) {
                clock.Advance(std::chrono::milliseconds(GAME::TAR::kStepPauseMilliseconds));
                player.RunFrame(1.0f / 60.0f);
            }
        }
    }
    r_state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(r_state.iterations()) * 200, benchmark::Counter::kIsRate);
    platform::clock::SetCurrent(nullptr);
    platform::log::SetSink(nullptr);
}
BENCHMARK(BM_TarRoutine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ungzip(benchmark::State& r_state) {
    const std::string text = Words(8 * 1024 * 1024, 3);
    Bytes gz = ArchiveBuilder::Gzip(testsupport::ToBytes(text));
    Bytes second = ArchiveBuilder::Gzip(testsupport::ToBytes(text));
    gz.insert(gz.end(), second.begin(), second.end());
    for (auto _ : r_state) benchmark::DoNotOptimize(GAME::GZIP::Ungzip(gz));
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations()) * 2 *
                              static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Ungzip)->Unit(benchmark::kMillisecond);

int MakeTree(const std::filesystem::path& r_folder) {
    for (int i = 0; i < 2000; ++i) {
        std::filesystem::path path = r_folder / FileName(i);
        std::filesystem::create_directories(path.parent_path());
        std::string content = FileContent(i);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(content.data(), 1, content.size(), file) != content.size()) return 1;
        std::fclose(file);
    }
    return 0;
}

// ZIP.Unzip as the host runs it, from the path: extract on the pool, complete on the main thread,
// with frames pumped until the task is done. Prints "wall_s cpu_s idle_kib" of the extraction
// alone (idle_kib: the resident size just before it, to tell the extraction's peak from it).
int Unzip(const std::string& r_zip, const std::string& r_folder) {
    Quiet quiet;
    platform::log::SetSink(&quiet);
    platform::engine::Player player;
    VORODE::GameThreadSingleton::instance().Cache();
    const long idle = benchfigures::ResidentKiB();
    const double cpu = benchfigures::CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    core::Task<bool> task = GAME::ZIP::Unzip(r_zip, r_folder);
    while (!task.IsCompleted()) {
        player.RunFrame(1.0f / 1000.0f);
        if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %.6f %ld\n", wall, benchfigures::CpuSeconds() - cpu, idle);
    platform::log::SetSink(nullptr);
    return task.Result() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--make-tree") return MakeTree(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--unzip") return Unzip(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
