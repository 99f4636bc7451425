// Costs of crossing the managed boundary: a host call of a managed method through the layer
// (cached method handle, Values in and out) against a raw mono_runtime_invoke of the same
// method, and managed code calling an internal call of the host in a loop (time per call).
#include <benchmark/benchmark.h>
#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/RawMonoInvoke.h"
#include "platform/clr/Domain.h"
#include "platform/clr/Runtime.h"

namespace {

using platform::clr::Value;

std::vector<std::uint8_t> ReadManaged(const char* r_file) {
    std::ifstream in(std::filesystem::path(GAMEHOST_MANAGED_DIR) / r_file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::int32_t HostAdd(std::int32_t r_a, std::int32_t r_b) { return r_a + r_b; }
// The floor of HostAdd: registered with the runtime as it stands, without the layer's binding.
std::int32_t RawAddCall(std::int32_t r_a, std::int32_t r_b) { return r_a + r_b; }
void HostFail(std::string) {}
std::string HostStack() { return {}; }
std::int32_t HostApply(platform::clr::ManagedRef, std::int32_t, std::int32_t) { return 0; }

platform::clr::Domain& Loaded() {
    static platform::clr::Domain& domain = [&]() -> platform::clr::Domain& {
        platform::clr::Domain& started = platform::clr::Runtime::Start();
        started.AddInternalCall("GAME.Native::Add", platform::clr::BindInternalCall<&HostAdd>());
        started.AddInternalCall("GAME.Native::Fail", platform::clr::BindInternalCall<&HostFail>());
        started.AddInternalCall("GAME.Native::Stack", platform::clr::BindInternalCall<&HostStack>());
        started.AddInternalCall("GAME.Native::Apply", platform::clr::BindInternalCall<&HostApply>());
        started.AddInternalCall("RURIZODEVU.Log::Info", platform::clr::BindInternalCall<&HostFail>());
        mono_add_internal_call("GAME.Native::AddRaw", reinterpret_cast<const void*>(&RawAddCall));
        if (!started.LoadAssembly("HostSurface.dll", ReadManaged("HostSurface.dll"), std::nullopt).ok() ||
            !started.LoadAssembly("DllGameMain.dll", ReadManaged("DllGameMain.dll"), std::nullopt).ok())
            std::abort();
        return started;
    }();
    return domain;
}

void RawRuntimeInvoke(benchmark::State& r_state) {
    Loaded();
    RawAddInvokeLoop(r_state);
}
BENCHMARK(RawRuntimeInvoke);

void LayerInvokeByCachedHandle(benchmark::State& r_state) {
    platform::clr::Domain& domain = Loaded();
    auto add = domain.FindMethod(domain.FindType("GAME.Main"), "Add", 2);
    const Value args[] = {Value(40), Value(2)};
    for (auto _ : r_state) {
        auto result = domain.Invoke(add, {}, args);
        benchmark::DoNotOptimize(result.value().TryGet<std::int32_t>());
    }
}
BENCHMARK(LayerInvokeByCachedHandle);

void LayerInvokeByCachedHandlePairedWithRaw(benchmark::State& r_state) {
    platform::clr::Domain& domain = Loaded();
    auto add = domain.FindMethod(domain.FindType("GAME.Main"), "Add", 2);
    const Value args[] = {Value(40), Value(2)};
    PairedWithRawAdd(r_state, [&] {
        auto result = domain.Invoke(add, {}, args);
        benchmark::DoNotOptimize(result.value().TryGet<std::int32_t>());
    });
}
BENCHMARK(LayerInvokeByCachedHandlePairedWithRaw);

void LayerInvokeWithTexts(benchmark::State& r_state) {
    platform::clr::Domain& domain = Loaded();
    auto greet = domain.FindMethod(domain.FindType("GAME.Main"), "Greet", 1);
    const Value args[] = {Value("player")};
    for (auto _ : r_state) {
        auto result = domain.Invoke(greet, {}, args);
        benchmark::DoNotOptimize(result.value().TryText());
    }
}
BENCHMARK(LayerInvokeWithTexts);

// Managed code adds 1 through GAME.Native.Add(int, int), an internal call bound through the
// layer, r_state.range(0) times per host call; "per_call" is the time of one internal call
// including the managed loop.
void InternalCallFromManagedLoop(benchmark::State& r_state) {
    platform::clr::Domain& domain = Loaded();
    auto sum = domain.FindMethod(domain.FindType("GAME.Main"), "SumThroughHost", 1);
    const Value args[] = {Value(static_cast<std::int32_t>(r_state.range(0)))};
    for (auto _ : r_state) {
        auto result = domain.Invoke(sum, {}, args);
        const std::int32_t* sum = result ? result.value().TryGet<std::int32_t>() : nullptr;
        if (sum == nullptr || *sum != r_state.range(0)) r_state.SkipWithError("wrong sum");
    }
    r_state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(r_state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(InternalCallFromManagedLoop)->Arg(100000);

// The same loop beside its floor: GAME.Native.AddRaw, a plain function registered with
// mono_add_internal_call, in batches that alternate within one run (see PairedWithRawAdd). Both
// loops are started by a raw mono_runtime_invoke, so only the internal calls differ.
void InternalCallFromManagedLoopPairedWithRaw(benchmark::State& r_state) {
    Loaded();
    MonoAssemblyName* name = mono_assembly_name_new("DllGameMain");
    MonoImage* image = mono_assembly_get_image(mono_assembly_loaded(name));
    mono_assembly_name_free(name);
    MonoClass* main = mono_class_from_name(image, "GAME", "Main");
    MonoMethod* layered = mono_class_get_method_from_name(main, "SumThroughHost", 1);
    MonoMethod* raw = mono_class_get_method_from_name(main, "SumThroughRawCall", 1);
    auto count = static_cast<std::int32_t>(r_state.range(0));
    auto call = [&](MonoMethod* r_method) {
        void* args[] = {&count};
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(r_method, nullptr, args, &exception);
        std::int32_t sum = 0;
        if (exception == nullptr) std::memcpy(&sum, mono_object_unbox(result), sizeof sum);
        return sum;
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration rawTime{}, layeredTime{};
    for (auto _ : r_state) {
        const auto start = Clock::now();
        const std::int32_t a = call(raw);
        const auto middle = Clock::now();
        const std::int32_t b = call(layered);
        const auto end = Clock::now();
        if (a != count || b != count) r_state.SkipWithError("wrong sum");
        rawTime += middle - start;
        layeredTime += end - middle;
    }
    const double calls = static_cast<double>(r_state.iterations()) * count;
    r_state.counters["raw_ns"] = std::chrono::duration<double, std::nano>(rawTime).count() / calls;
    r_state.counters["wrapped_ns"] = std::chrono::duration<double, std::nano>(layeredTime).count() / calls;
    r_state.counters["ratio"] = static_cast<double>(layeredTime.count()) / static_cast<double>(rawTime.count());
}
BENCHMARK(InternalCallFromManagedLoopPairedWithRaw)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
