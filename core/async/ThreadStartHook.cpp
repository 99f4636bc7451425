#include "core/async/ThreadStartHook.h"

#include <atomic>

namespace core {
namespace {

// Constant-initialised, so a hook installed from another file's static initialisation is never
// overwritten by this one's.
constinit std::atomic<ThreadStartHook::Function> g_hook{nullptr};

}  // namespace

void ThreadStartHook::Set(Function r_hook) noexcept { g_hook.store(r_hook, std::memory_order_release); }

ThreadStartHook::Function ThreadStartHook::Get() noexcept { return g_hook.load(std::memory_order_acquire); }

void ThreadStartHook::Run() noexcept {
    if (Function hook = Get()) hook();
}

}  // namespace core
