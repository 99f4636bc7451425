// Throughput of the byte encryption beside the plain rendering of the cipher (the textbook form
// with its own byte-to-word and word-to-byte copies), for 1, 16 and 64 MiB.
//
//   bench_xxtea [benchmark flags]        the throughput runs
//   bench_xxtea --peak MODE [MIB]        one call on MIB MiB (default 64) and its peak memory, for
//                                        /usr/bin/time -v or heaptrack; MODE is encrypt, decrypt,
//                                        reference-encrypt or reference-decrypt
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/crypto/Encrypter.h"
#include "core/crypto/EncrypterInter.h"
#include "tests/support/XxteaReference.h"

namespace {

using VORODE::Bytes;
using VORODE::Encrypter;
using VORODE::EncrypterInter;
using ByteVector = std::vector<std::uint8_t>;
namespace reference = testsupport::xxtea;

constexpr std::string_view kKey = "bench key text 16";
constexpr std::size_t kMiB = 1024 * 1024;

ByteVector Plain(std::size_t r_bytes) {
    ByteVector data(r_bytes);
    std::uint32_t state = 0x12345678;
    for (auto& byte : data) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return data;
}

// A ciphertext made without a second buffer, so that a peak measurement sees only the call.
ByteVector Cipher(std::size_t r_bytes) {
    ByteVector data = Plain(r_bytes);
    data.reserve(EncrypterInter::CipherLength(r_bytes));
    EncrypterInter::EncryptInPlace(data, EncrypterInter::FixKey(kKey));
    return data;
}

void Encrypt(benchmark::State& r_state) {
    const Bytes input = std::make_shared<ByteVector>(Plain(r_state.range(0) * kMiB));
    for (auto _ : r_state) benchmark::DoNotOptimize(Encrypter::Encrypt(input, kKey));
    r_state.SetBytesProcessed(r_state.iterations() * static_cast<std::int64_t>(input->size()));
}

void EncryptReference(benchmark::State& r_state) {
    const ByteVector input = Plain(r_state.range(0) * kMiB);
    for (auto _ : r_state) benchmark::DoNotOptimize(reference::Encrypt(input, kKey));
    r_state.SetBytesProcessed(r_state.iterations() * static_cast<std::int64_t>(input.size()));
}

void Decrypt(benchmark::State& r_state) {
    const Bytes input = std::make_shared<ByteVector>(Cipher(r_state.range(0) * kMiB));
    for (auto _ : r_state) benchmark::DoNotOptimize(Encrypter::Decrypt(input, kKey));
    r_state.SetBytesProcessed(r_state.iterations() * static_cast<std::int64_t>(input->size()));
}

void DecryptReference(benchmark::State& r_state) {
    const ByteVector input = Cipher(r_state.range(0) * kMiB);
    for (auto _ : r_state) benchmark::DoNotOptimize(reference::Decrypt(input, kKey));
    r_state.SetBytesProcessed(r_state.iterations() * static_cast<std::int64_t>(input.size()));
}

// The caller-owned form: one buffer enciphered and deciphered in place, no allocation at all.
void EncryptDecryptInPlace(benchmark::State& r_state) {
    ByteVector buffer = Plain(r_state.range(0) * kMiB);
    const std::size_t length = buffer.size();
    buffer.reserve(EncrypterInter::CipherLength(length));
    const auto key = EncrypterInter::FixKey(kKey);
    for (auto _ : r_state) {
        EncrypterInter::EncryptInPlace(buffer, key);
        if (!EncrypterInter::DecryptInPlace(buffer, key)) r_state.SkipWithError("round trip failed");
        benchmark::ClobberMemory();
    }
    r_state.SetBytesProcessed(r_state.iterations() * 2 * static_cast<std::int64_t>(length));
}

long MaxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long ResidentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int Peak(std::string_view r_mode, std::size_t r_mib) {
    const long before = ResidentKiB();
    const bool decrypt = r_mode.ends_with("decrypt");
    ByteVector input = decrypt ? Cipher(r_mib * kMiB) : Plain(r_mib * kMiB);
    const long inputKiB = static_cast<long>(input.size() / 1024);
    std::size_t outputBytes = 0;
    if (r_mode == "encrypt" || r_mode == "decrypt") {
        const Bytes shared = std::make_shared<ByteVector>(std::move(input));
        const Bytes output = decrypt ? Encrypter::Decrypt(shared, kKey) : Encrypter::Encrypt(shared, kKey);
        outputBytes = output ? output->size() : 0;
    } else if (r_mode == "reference-encrypt") {
        outputBytes = reference::Encrypt(input, kKey).size();
    } else if (r_mode == "reference-decrypt") {
        auto output = reference::Decrypt(input, kKey);
        outputBytes = output ? output->size() : 0;
    } else {
        std::fprintf(stderr, "unknown mode %.*s\n", static_cast<int>(r_mode.size()), r_mode.data());
        return 2;
    }
    const long peak = MaxResidentKiB();
    std::printf("%.*s %zu MiB: output %zu bytes, peak %ld KiB over a %ld KiB start = %.3f x input\n",
                static_cast<int>(r_mode.size()), r_mode.data(), r_mib, outputBytes, peak, before,
                static_cast<double>(peak - before) / static_cast<double>(inputKiB));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--peak") == 0) {
        return Peak(argv[2], argc >= 4 ? std::stoul(argv[3]) : 64);
    }
    // Each size's runs side by side, the production form first.
    for (int mib : {1, 16, 64}) {
        benchmark::RegisterBenchmark("Encrypt", Encrypt)->Arg(mib)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("EncryptReference", EncryptReference)->Arg(mib)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Decrypt", Decrypt)->Arg(mib)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("DecryptReference", DecryptReference)->Arg(mib)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("EncryptDecryptInPlace", EncryptDecryptInPlace)
            ->Arg(mib)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
