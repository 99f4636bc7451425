#pragma once

namespace platform::clr {

class Domain;
struct ManagedError;

// The embedded Mono runtime. It can start once per process and never stops (Mono cannot start
// again after a cleanup), so its domain lives until the process ends. Start it before any JVM:
// both runtimes install signal handlers, and the JVM (started with -Xrs) must come second.
// The collector suspends attached threads with signals, so blocking calls on attached threads
// must retry on EINTR.
class Runtime {
public:
    // Starts the runtime on the first call (the calling thread becomes attached); later calls
    // answer the same domain.
    static Domain& Start();
    // The running runtime's domain; nullptr before Start.
    static Domain* Current() noexcept;
    // The thread-start hook for threads the host creates (pool workers, socket threads): attaches
    // the calling thread until it ends. Does nothing when the runtime has not started.
    static void OnThreadStart();

    // Hears of a managed exception that nothing caught on a thread the runtime runs by itself (a
    // pool item, a thread that managed code started, the finalizer). The runtime would end the
    // process there; instead it tells the handler (on that thread) and the thread is parked for
    // good, so the process and the runtime's other threads go on (the pool makes new workers; a
    // parked finalizer thread finalizes nothing more). Without a handler the error is printed to
    // standard error. Set it before managed code runs.
    using UnhandledHandler = void (*)(const ManagedError& r_error);
    static void SetUnhandledHandler(UnhandledHandler r_handler) noexcept;
};

}  // namespace platform::clr
