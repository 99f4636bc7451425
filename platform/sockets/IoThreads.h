#pragma once

namespace platform::sockets {

// The process's socket I/O threads: every completion of a StreamSocket or DatagramSocket runs on
// one of them. They start with the first socket and run until the process ends.
class IoThreads {
public:
    using StartHook = void (*)();

    // Run first on every I/O thread (the layer above attaches its thread-bound runtimes there).
    // Set before the first socket is made; later calls reach threads started afterwards only.
    static void SetStartHook(StartHook r_hook) noexcept;
    static StartHook GetStartHook() noexcept;
};

}  // namespace platform::sockets
