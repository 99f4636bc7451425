#pragma once

namespace platform::clr {

class Domain;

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
};

}  // namespace platform::clr
