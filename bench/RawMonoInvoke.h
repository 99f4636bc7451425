#pragma once

// The baseline both script-host benchmarks compare against: GAME.Main.Add(40, 2) of the fixture
// assembly through a bare mono_runtime_invoke, with the method looked up once. The caller loads
// DllGameMain first.
#include <benchmark/benchmark.h>
#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/object.h>

#include <chrono>
#include <cstdint>
#include <cstring>

class RawAdd {
public:
    RawAdd() {
        MonoAssemblyName* name = mono_assembly_name_new("DllGameMain");
        MonoAssembly* assembly = mono_assembly_loaded(name);
        mono_assembly_name_free(name);
        MonoClass* main = mono_class_from_name(mono_assembly_get_image(assembly), "GAME", "Main");
        m_add = mono_class_get_method_from_name(main, "Add", 2);
    }

    // False when the call threw.
    bool Call() {
        std::int32_t a = 40, b = 2;
        void* args[] = {&a, &b};
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(m_add, nullptr, args, &exception);
        if (exception != nullptr) return false;
        std::int32_t sum;
        std::memcpy(&sum, mono_object_unbox(result), sizeof sum);
        benchmark::DoNotOptimize(sum);
        return true;
    }

private:
    MonoMethod* m_add;
};

inline void RawAddInvokeLoop(benchmark::State& r_state) {
    RawAdd add;
    for (auto _ : r_state)
        if (!add.Call()) r_state.SkipWithError("managed exception");
}

// This machine's speed drifts by half within seconds, so a ratio of two separate benchmarks says
// little. Here batches of the raw call and of r_wrapped alternate within one run and the counters
// give both means and their ratio ("ratio", the wrapped call's time over the raw call's).
template <class Wrapped>
void PairedWithRawAdd(benchmark::State& r_state, Wrapped r_wrapped) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 2000;
    RawAdd add;
    Clock::duration raw{}, wrapped{};
    std::int64_t batches = 0;
    for (auto _ : r_state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i) add.Call();
        Clock::time_point middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) r_wrapped();
        Clock::time_point end = Clock::now();
        raw += middle - start;
        wrapped += end - middle;
        ++batches;
    }
    auto perCall = [&](Clock::duration r_total) {
        return std::chrono::duration<double, std::nano>(r_total).count() / static_cast<double>(batches * kBatch);
    };
    r_state.counters["raw_ns"] = perCall(raw);
    r_state.counters["wrapped_ns"] = perCall(wrapped);
    r_state.counters["ratio"] = perCall(wrapped) / perCall(raw);
}
