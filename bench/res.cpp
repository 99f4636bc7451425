// The bundle loader's costs the player feels: opening an enciphered bundle (read whole, decipher,
// open from memory, take its asset) per MiB, beside a plain bundle opened by path; the main-thread
// share of the asynchronous path (decipher and open from memory); and the dependency walk over a
// large synthetic manifest (2,000 bundles with 200 dependencies each), beside the textbook walk
// that searches the list for every name.
//
//   bench_res [benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/res/TAssetLoaderAssetBundle.h"
#include "core/crypto/Encrypter.h"
#include "core/crypto/EncrypterInter.h"
#include "core/util/WholeFile.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/LargeBuffers.h"
#include "platform/log/Log.h"
#include "tests/support/TempDir.h"

namespace {

using platform::engine::Bundle;
using platform::engine::BundleManifest;
using platform::engine::BundleWriter;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr const char* kKey = "bench key text 16";

class BenchLoader final : public VORODE::TAssetLoaderAssetBundle<BenchLoader> {
public:
    std::string root;
    std::string key;

protected:
    std::string PathToAssetBundleName(const std::string& r_path) const override { return r_path + "_ab"; }
    std::string assetBundlePath() const override { return root; }
    std::string enctryptKey() const override { return key; }
    core::Bytes Decrypt(const core::Bytes& r_buffer) override { return VORODE::Encrypter::Decrypt(r_buffer, key); }
};

std::vector<std::uint8_t> Noise(std::size_t r_bytes) {
    std::vector<std::uint8_t> data(r_bytes);
    std::uint32_t state = 0x2468ACE1;
    for (auto& byte : data) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return data;
}

// A folder with a manifest and one bundle "big_ab" holding one asset of r_mib MiB.
struct Folder {
    testsupport::TempDir dir{"gamehost-bench-res"};
    std::shared_ptr<BenchLoader> loader = std::make_shared<BenchLoader>();

    Folder(std::size_t r_mib, const std::string& r_key) {
        platform::log::SetMinimumLevel(platform::log::Level::Error);
        loader->root = dir.path();
        loader->key = r_key;
        loader->SetLog(false);
        loader->SetPlatformName("Android");
        Write("Android", BundleWriter("manifest").AddManifest("AssetBundleManifest", {{"big_ab", {}}}).Bytes());
        Write("big_ab", BundleWriter("big_ab").AddBytes("blob", Noise(r_mib * kMiB)).Bytes());
        loader->OnInitialize();
    }
    void Write(const std::string& r_name, std::vector<std::uint8_t> r_bytes) const {
        if (!loader->key.empty()) r_bytes = VORODE::Encrypter::Encrypt(std::move(r_bytes), loader->key);
        testsupport::WriteFile(dir / r_name, std::string(r_bytes.begin(), r_bytes.end()));
    }
};

void LoadAndUnload(benchmark::State& r_state, const std::string& r_key) {
    const auto mib = static_cast<std::size_t>(r_state.range(0));
    Folder folder(mib, r_key);
    for (auto _ : r_state) {
        VORODE::Asset asset = folder.loader->Load("big", "blob");
        if (!asset) r_state.SkipWithError("no asset");
        benchmark::DoNotOptimize(asset);
        folder.loader->UnloadAll(true);
    }
    r_state.counters["kept_mib"] = static_cast<double>(platform::engine::LargeBuffers::KeptBytes()) / kMiB;
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations() * mib * kMiB));
}

void BM_OpenEncipheredBundle(benchmark::State& r_state) { LoadAndUnload(r_state, kKey); }
void BM_OpenPlainBundle(benchmark::State& r_state) { LoadAndUnload(r_state, ""); }

// The floors the two opens are held to: the bundle file's XXTEA decipher alone (in place, in a
// buffer kept from the last round, as the cipher's own cost), and a plain read of the same file
// into a buffer kept from the last round. That buffer starts on a page: the kernel's copy is at
// its fastest there, while a destination a few bytes into a page (where the allocator puts large
// vectors) takes the copy's slow path, which would make the floor three times too low.
void BM_DecipherAlone(benchmark::State& r_state) {
    const auto mib = static_cast<std::size_t>(r_state.range(0));
    Folder folder(mib, kKey);
    const std::vector<std::uint8_t> cipher = core::WholeFile::Read(folder.dir / "big_ab");
    const auto key = VORODE::EncrypterInter::FixKey(std::string_view(kKey));
    std::vector<std::uint8_t> work;
    for (auto _ : r_state) {
        r_state.PauseTiming();
        work.assign(cipher.begin(), cipher.end());
        r_state.ResumeTiming();
        if (!VORODE::EncrypterInter::DecryptInPlace(work, key)) r_state.SkipWithError("not deciphered");
        benchmark::DoNotOptimize(work.data());
    }
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations() * mib * kMiB));
}

void BM_ReadPlainFile(benchmark::State& r_state) {
    const auto mib = static_cast<std::size_t>(r_state.range(0));
    Folder folder(mib, "");
    const std::string path = folder.dir / "big_ab";
    struct Free {
        void operator()(std::uint8_t* r_at) const { std::free(r_at); }
    };
    const std::size_t capacity = (mib * kMiB + 4095 + 4096) / 4096 * 4096;  // the file and its header
    std::unique_ptr<std::uint8_t, Free> buffer(static_cast<std::uint8_t*>(std::aligned_alloc(4096, capacity)));
    std::memset(buffer.get(), 0, capacity);  // its pages in place before the first round
    for (auto _ : r_state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        ::fstat(fd, &info);
        const auto size = static_cast<std::size_t>(info.st_size);
        if (size > capacity) {
            ::close(fd);
            r_state.SkipWithError("file larger than the buffer");
            break;
        }
        std::size_t filled = 0;
        while (filled < size) {
            const ssize_t count = ::read(fd, buffer.get() + filled, size - filled);
            if (count <= 0) break;
            filled += static_cast<std::size_t>(count);
        }
        ::close(fd);
        if (filled != size) r_state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.get());
    }
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations() * mib * kMiB));
}

// What the asynchronous enciphered open does on the main thread once the file has been read.
void BM_DecipherAndOpenFromMemory(benchmark::State& r_state) {
    const auto mib = static_cast<std::size_t>(r_state.range(0));
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    const auto cipher = std::make_shared<std::vector<std::uint8_t>>(
        VORODE::Encrypter::Encrypt(BundleWriter("big_ab").AddBytes("blob", Noise(mib * kMiB)).Bytes(), kKey));
    for (auto _ : r_state) {
        std::shared_ptr<Bundle> bundle = Bundle::OpenMemory(VORODE::Encrypter::Decrypt(cipher, kKey));
        benchmark::DoNotOptimize(bundle->GetAsset("blob"));
        bundle->Close(true);
    }
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations() * mib * kMiB));
}

// 2,000 bundles, each depending on 200 others chosen by a fixed generator.
BundleManifest::Lists SyntheticLists() {
    constexpr int kBundles = 2000;
    constexpr int kDependencies = 200;
    BundleManifest::Lists lists;
    std::uint32_t state = 12345;
    for (int i = 0; i < kBundles; ++i) {
        std::vector<std::string> dependencies;
        for (int d = 0; d < kDependencies; ++d) {
            state = state * 1664525u + 1013904223u;
            dependencies.push_back("bundle" + std::to_string(state % kBundles) + "_ab");
        }
        lists.emplace_back("bundle" + std::to_string(i) + "_ab", std::move(dependencies));
    }
    return lists;
}

void BM_DependencyWalk(benchmark::State& r_state) {
    testsupport::TempDir dir{"gamehost-bench-res"};
    auto loader = std::make_shared<BenchLoader>();
    loader->root = dir.path();
    loader->SetLog(false);
    loader->SetPlatformName("Android");
    const auto bytes = BundleWriter("manifest").AddManifest("AssetBundleManifest", SyntheticLists()).Bytes();
    testsupport::WriteFile(dir / "Android", std::string(bytes.begin(), bytes.end()));
    if (!loader->OnInitialize()) r_state.SkipWithError("no manifest");
    std::size_t names = 0;
    for (auto _ : r_state) {
        auto all = loader->GetAllDependencies("bundle0_ab");
        names = all.size();
        benchmark::DoNotOptimize(all);
    }
    r_state.counters["names"] = static_cast<double>(names);
}

// The textbook walk: recursion, and a search of the list before every append.
void NaiveWalk(const BundleManifest& r_manifest, const std::string& r_name, std::vector<std::string>& r_list) {
    for (const std::string& dependency : r_manifest.Dependencies(r_name)) {
        if (std::find(r_list.begin(), r_list.end(), dependency) != r_list.end()) continue;
        r_list.push_back(dependency);
        NaiveWalk(r_manifest, dependency, r_list);
    }
}

void BM_DependencyWalkWithListSearch(benchmark::State& r_state) {
    BundleManifest manifest("AssetBundleManifest", SyntheticLists());
    std::size_t names = 0;
    for (auto _ : r_state) {
        std::vector<std::string> list{"bundle0_ab"};
        NaiveWalk(manifest, "bundle0_ab", list);
        names = list.size();
        benchmark::DoNotOptimize(list);
    }
    r_state.counters["names"] = static_cast<double>(names);
}

}  // namespace

BENCHMARK(BM_OpenEncipheredBundle)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlainBundle)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecipherAlone)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlainFile)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecipherAndOpenFromMemory)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DependencyWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DependencyWalkWithListSearch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
