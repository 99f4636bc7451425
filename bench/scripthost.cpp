// Host-to-interpreted calls through the script host, beside the raw runtime call of the same
// method: by a cached method handle (Helper::Invoke, as adaptors call), by class and method name
// (ClrController::CallFunction, its lookups served from the per-class cache), the by-name lookup
// alone, the call-table row the boot and listeners use, and a managed delegate that interpreted
// code handed to the host, called back from the main thread and from threads of other origin.
#include <benchmark/benchmark.h>
#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "bench/RawMonoInvoke.h"
#include "core/calltable/InterClassHelper.h"
#include "platform/clr/Domain.h"
#include "platform/clr/Runtime.h"
#include "scripthost/ClrController.h"
#include "scripthost/Helper.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace {

using platform::clr::Value;

core::Bytes ReadManaged(const char* r_file) {
    std::ifstream in(std::filesystem::path(GAMEHOST_MANAGED_DIR) / r_file, std::ios::binary);
    return std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
}

platform::clr::Domain& Loaded() {
    static platform::clr::Domain& domain = []() -> platform::clr::Domain& {
        IL::ClrController::Load(ReadManaged("DllGameMain.dll"), nullptr);
        GAME::InterClassHelper::OnInitialize();
        return IL::ClrController::appDomain();
    }();
    return domain;
}

void RawRuntimeInvoke(benchmark::State& r_state) {
    Loaded();
    RawAddInvokeLoop(r_state);
}
BENCHMARK(RawRuntimeInvoke);

void HelperInvokeByCachedHandle(benchmark::State& r_state) {
    platform::clr::Domain& domain = Loaded();
    auto add = IL::Helper::FindMethod(IL::ClrController::GetIType("GAME.Main"), "Add");
    const Value args[] = {Value(40), Value(2)};
    for (auto _ : r_state) benchmark::DoNotOptimize(IL::Helper::Invoke(add, &domain, {}, args));
}
BENCHMARK(HelperInvokeByCachedHandle);

void HelperInvokeByCachedHandlePairedWithRaw(benchmark::State& r_state) {
    platform::clr::Domain& domain = Loaded();
    auto add = IL::Helper::FindMethod(IL::ClrController::GetIType("GAME.Main"), "Add");
    const Value args[] = {Value(40), Value(2)};
    PairedWithRawAdd(r_state, [&] { benchmark::DoNotOptimize(IL::Helper::Invoke(add, &domain, {}, args)); });
}
BENCHMARK(HelperInvokeByCachedHandlePairedWithRaw);

void CallFunctionByName(benchmark::State& r_state) {
    Loaded();
    const Value args[] = {Value(40), Value(2)};
    for (auto _ : r_state) benchmark::DoNotOptimize(IL::ClrController::CallFunction("GAME.Main", "Add", {}, args));
}
BENCHMARK(CallFunctionByName);

// What the by-name path adds to a cached handle: the class and method found again by name.
void ByNameLookupFromTheCache(benchmark::State& r_state) {
    Loaded();
    for (auto _ : r_state) benchmark::DoNotOptimize(IL::ClrController::FindFunction("GAME.Main", "Add", 2));
}
BENCHMARK(ByNameLookupFromTheCache);

// The same lookup straight from the runtime, as it would be without the cache.
void ByNameLookupFromTheRuntime(benchmark::State& r_state) {
    platform::clr::Domain& domain = Loaded();
    for (auto _ : r_state) benchmark::DoNotOptimize(domain.FindMethod(domain.FindType("GAME.Main"), "Add", 2));
}
BENCHMARK(ByNameLookupFromTheRuntime);

void CallTableRowByName(benchmark::State& r_state) {
    Loaded();
    auto args = std::make_shared<std::vector<core::Value>>(std::vector<core::Value>{40, 2});
    const core::Value params[] = {"GAME.Main", "Add", core::Value(), core::Value(args)};
    for (auto _ : r_state)
        benchmark::DoNotOptimize(GAME::InterClassHelper::RunMethod("IL.ClrController", "CallFunction", {}, params));
}
BENCHMARK(CallTableRowByName);

// A managed delegate (GAME.BinaryOp over GAME.Main.Add) as the host keeps one it was given: through
// its GC handle, called by the delegate invoker.
using BinaryOp = IL::Func<IL::words::Int, IL::words::Int, IL::words::Int>;

BinaryOp::Callable ManagedCallback() {
    platform::clr::Domain& domain = Loaded();
    platform::clr::MethodHandle add = domain.FindMethod(domain.FindType("GAME.Main"), "Add", 2);
    auto made = domain.CreateDelegate(domain.FindType("GAME.BinaryOp"), add, {});
    if (!made) std::abort();
    return IL::WrapDelegate<BinaryOp>(domain, made.value());
}

// The floor for the callbacks below: the same delegate's Invoke through a raw mono_runtime_invoke.
void RawDelegateInvoke(benchmark::State& r_state) {
    platform::clr::Domain& domain = Loaded();
    platform::clr::MethodHandle add = domain.FindMethod(domain.FindType("GAME.Main"), "Add", 2);
    auto made = domain.CreateDelegate(domain.FindType("GAME.BinaryOp"), add, {});
    if (!made) std::abort();
    MonoObject* target = mono_gchandle_get_target(made.value().GcHandle());
    MonoMethod* invoke = mono_get_delegate_invoke(mono_object_get_class(target));
    std::int32_t a = 40, b = 2;
    void* args[] = {&a, &b};
    for (auto _ : r_state) {
        MonoObject* exception = nullptr;
        MonoObject* result =
            mono_runtime_invoke(invoke, mono_gchandle_get_target(made.value().GcHandle()), args, &exception);
        std::int32_t sum;
        std::memcpy(&sum, mono_object_unbox(result), sizeof sum);
        benchmark::DoNotOptimize(sum);
        if (exception != nullptr) r_state.SkipWithError("managed exception");
    }
}
BENCHMARK(RawDelegateInvoke);

void DelegateCallbackOnTheMainThread(benchmark::State& r_state) {
    BinaryOp::Callable callback = ManagedCallback();
    for (auto _ : r_state) benchmark::DoNotOptimize(callback(40, 2));
}
BENCHMARK(DelegateCallbackOnTheMainThread);

// A thread the host did not start (a socket completion, a thread of a library): the invoker
// attaches it for each call and detaches it afterwards. It is not attached for its lifetime: the
// collector suspends attached threads with signals, and a library's own blocking calls on such a
// thread need not retry on EINTR.
void DelegateCallbackOnAForeignThread(benchmark::State& r_state) {
    BinaryOp::Callable callback = ManagedCallback();
    std::thread foreign([&] {
        for (auto _ : r_state) benchmark::DoNotOptimize(callback(40, 2));
    });
    foreign.join();
}
BENCHMARK(DelegateCallbackOnAForeignThread)->UseRealTime();

// A thread that ran the host's thread-start hook (pool and worker threads): attached for its
// lifetime, so a call costs what it costs on the main thread.
void DelegateCallbackOnAThreadAttachedForLife(benchmark::State& r_state) {
    BinaryOp::Callable callback = ManagedCallback();
    std::thread worker([&] {
        platform::clr::Runtime::OnThreadStart();
        for (auto _ : r_state) benchmark::DoNotOptimize(callback(40, 2));
    });
    worker.join();
}
BENCHMARK(DelegateCallbackOnAThreadAttachedForLife)->UseRealTime();

// The first call of a new foreign thread: the thread's start, its attachment, the call, and its
// detachment when it ends.
void DelegateCallbackFirstCallOfAFreshThread(benchmark::State& r_state) {
    BinaryOp::Callable callback = ManagedCallback();
    for (auto _ : r_state) std::thread([&] { benchmark::DoNotOptimize(callback(40, 2)); }).join();
}
BENCHMARK(DelegateCallbackFirstCallOfAFreshThread)->UseRealTime();

// The thread's start and end alone, to set the figure above against.
void FreshThreadWithoutACall(benchmark::State& r_state) {
    for (auto _ : r_state) std::thread([] { benchmark::ClobberMemory(); }).join();
}
BENCHMARK(FreshThreadWithoutACall)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
