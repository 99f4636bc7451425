// Starting the embedded runtime, and the raw conversions internal-call entries use.
#include <mono/metadata/assembly.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/clr/Runtime.h"
#include "platform/clr/mono/MonoRuntimeDomain.h"

namespace platform::clr {
namespace {

std::atomic<MonoRuntimeDomain*> g_domain{nullptr};
std::atomic<Runtime::UnhandledHandler> g_unhandled{nullptr};

// Mono's hook for an exception that escaped a thread it runs (its unwinder found no handler on a
// pool thread, a managed thread or the finalizer): it must not return, and Mono ends the process
// when there is none. The thread reports the failure and then sleeps for the rest of the run, in
// native code, where the collector can still suspend it.
[[noreturn]] void OnUnhandledException(MonoObject* r_exception, void*) {
    Runtime::UnhandledHandler handler = g_unhandled.load(std::memory_order_acquire);
    MonoRuntimeDomain* domain = g_domain.load(std::memory_order_acquire);
    if (domain != nullptr && r_exception != nullptr) {
        ManagedError error = domain->Capture(r_exception);
        if (handler != nullptr) {
            handler(error);
        } else {
            std::fprintf(stderr, "%s\n", error.Text().c_str());
        }
    }
    for (;;) pause();
}

MonoRuntimeDomain& Running() {
    MonoRuntimeDomain* domain = g_domain.load(std::memory_order_acquire);
    if (domain == nullptr) std::abort();  // an internal call can only arrive from a running runtime
    return *domain;
}

}  // namespace

MonoRuntimeDomain* RunningMonoDomain() noexcept { return g_domain.load(std::memory_order_acquire); }

Domain& Runtime::Start() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Under Debian's default suspend policy, rendering an exception's text from an embedded
        // runtime aborts the process (a blocking-state transition assertion); preemptive
        // suspension does not. It must be set before the runtime starts.
        setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
        // Null references found by a trapped memory access go through the process's SIGSEGV
        // handler, which the JVM takes over when it starts and chains back only some of the time:
        // a managed NullReferenceException then kills the process. Explicit checks need no signal.
        std::string debug = "explicit-null-checks";
        if (const char* given = std::getenv("MONO_DEBUG"); given != nullptr && *given != '\0')
            debug = std::string(given) + "," + debug;
        setenv("MONO_DEBUG", debug.c_str(), 1);
        mono_config_parse(nullptr);
        // Symbols are only read when this is on before the first image loads.
        mono_debug_init(MONO_DEBUG_FORMAT_MONO);
        MonoDomain* domain = mono_jit_init_version("gamehost", "v4.0.30319");
        if (domain == nullptr) std::abort();
        mono_install_unhandled_exception_hook(&OnUnhandledException, nullptr);
        // Never deleted: Mono cannot be started again in this process, and objects may still
        // hold references at exit.
        g_domain.store(new MonoRuntimeDomain(domain), std::memory_order_release);
    });
    return *g_domain.load(std::memory_order_acquire);
}

void Runtime::SetUnhandledHandler(UnhandledHandler r_handler) noexcept {
    g_unhandled.store(r_handler, std::memory_order_release);
}

Domain* Runtime::Current() noexcept { return g_domain.load(std::memory_order_acquire); }

void Runtime::OnThreadStart() {
    if (MonoRuntimeDomain* domain = RunningMonoDomain()) domain->AttachForThreadLifetime();
}

namespace detail {

std::string RawText(RawObject* r_string) {
    return MonoRuntimeDomain::ReadMonoString(reinterpret_cast<MonoString*>(r_string));
}

RawObject* NewRawText(std::string_view r_text) { return reinterpret_cast<RawObject*>(Running().NewMonoString(r_text)); }

ManagedRef KeepRaw(RawObject* r_object) { return Running().Keep(reinterpret_cast<MonoObject*>(r_object)); }

RawObject* RawTarget(const ManagedRef& r_object) { return reinterpret_cast<RawObject*>(Running().Target(r_object)); }

void RaiseCurrentAsPending() noexcept {
    MonoRuntimeDomain& domain = Running();
    MonoException* exception = nullptr;
    try {
        throw;
    } catch (const ManagedThrow& thrown) {
        exception = domain.MakeException(thrown);
    } catch (const std::exception& failure) {
        // "{0}{1}{2}": the host's message, a line break and the interpreted call stack.
        const std::string message = std::string(failure.what()) + "\n" + domain.CurrentStackText();
        exception = mono_exception_from_name_msg(mono_get_corlib(), "System", "Exception", message.c_str());
    } catch (...) {
        exception = mono_exception_from_name_msg(mono_get_corlib(), "System", "Exception", "unknown host exception");
    }
    // Raised in the managed caller once this internal call returns; mono_raise_exception would
    // unwind over the host's frames without running their destructors.
    mono_runtime_set_pending_exception(exception, 1);
}

}  // namespace detail
}  // namespace platform::clr
