// Host code holding interpreted objects through the adaptors on the embedded Mono
// (managed/fixtures/Adaptors.cs): walking an interpreted sequence of N integers (two calls and an
// unboxing per item), and sorting N interpreted comparables (one call per comparison).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "adaptors/IComparableAdapter.h"
#include "adaptors/IEnumerableTAdapter.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"

namespace {

using platform::clr::Value;

platform::clr::Domain& Loaded() {
    static platform::clr::Domain& domain = []() -> platform::clr::Domain& {
        std::ifstream in(std::filesystem::path(GAMEHOST_MANAGED_DIR) / "DllHostServices.dll", std::ios::binary);
        IL::ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                                            std::istreambuf_iterator<char>()),
                                nullptr);
        return IL::ClrController::appDomain();
    }();
    return domain;
}

platform::clr::ManagedRef Make(const std::string& r_what) {
    const Value args[] = {Value(r_what)};
    return *IL::ClrController::CallFunction("GAME.AdaptorsDemo", "Make", {}, args).TryObject();
}

void EnumerateInterpretedSequence(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    platform::clr::Domain& domain = Loaded();
    auto sequence = std::make_shared<IL::IEnumerableTAdapter<IL::words::Int>::Adaptor>(
        domain, Make("range " + std::to_string(r_state.range(0))));
    for (auto _ : r_state) {
        std::int64_t sum = 0;
        std::shared_ptr<System::Generic::IEnumeratorT<std::int32_t>> walk = sequence->GetEnumeratorT();
        while (walk->MoveNext()) sum += walk->CurrentT();
        benchmark::DoNotOptimize(sum);
    }
    r_state.SetItemsProcessed(r_state.iterations() * r_state.range(0));
}
BENCHMARK(EnumerateInterpretedSequence)->Arg(10000);

void SortInterpretedComparables(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    platform::clr::Domain& domain = Loaded();
    std::vector<std::shared_ptr<IL::IComparableAdapter::Adaptor>> items;
    std::mt19937 random(7);
    for (int i = 0; i < r_state.range(0); ++i)
        items.push_back(std::make_shared<IL::IComparableAdapter::Adaptor>(
            domain, Make(std::to_string(static_cast<int>(random() % 100000)))));
    for (auto _ : r_state) {
        r_state.PauseTiming();
        std::shuffle(items.begin(), items.end(), random);
        r_state.ResumeTiming();
        std::sort(items.begin(), items.end(),
                  [](const auto& r_a, const auto& r_b) { return r_a->CompareTo(Value(r_b->ILInstance())) < 0; });
    }
}
BENCHMARK(SortInterpretedComparables)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
