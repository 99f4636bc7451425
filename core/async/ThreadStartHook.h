#pragma once

namespace core {

// What every thread the host starts (pool workers, AGameThread workers) runs first, before any
// job or step: the layer above that owns a thread-bound runtime installs it, so core itself needs
// to know nothing of that runtime. Set once at start-up; nullptr (the default) runs nothing.
class ThreadStartHook {
public:
    using Function = void (*)();

    static void Set(Function r_hook) noexcept;
    static Function Get() noexcept;
    // Runs the installed hook on the calling thread; a hook must not throw.
    static void Run() noexcept;
};

}  // namespace core
