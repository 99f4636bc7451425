#pragma once

// The baseline both script-host benchmarks compare against: GAME.Main.Add(40, 2) of the fixture
// assembly through a bare mono_runtime_invoke, with the method looked up once. The caller loads
// DllGameMain first.
#include <benchmark/benchmark.h>
#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <cstring>

inline void RawAddInvokeLoop(benchmark::State& r_state) {
    MonoAssemblyName* name = mono_assembly_name_new("DllGameMain");
    MonoAssembly* assembly = mono_assembly_loaded(name);
    mono_assembly_name_free(name);
    MonoClass* main = mono_class_from_name(mono_assembly_get_image(assembly), "GAME", "Main");
    MonoMethod* add = mono_class_get_method_from_name(main, "Add", 2);
    std::int32_t a = 40, b = 2;
    void* args[] = {&a, &b};
    for (auto _ : r_state) {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(add, nullptr, args, &exception);
        std::int32_t sum;
        std::memcpy(&sum, mono_object_unbox(result), sizeof sum);
        benchmark::DoNotOptimize(sum);
        if (exception != nullptr) r_state.SkipWithError("managed exception");
    }
}
