#pragma once

#include <atomic>
#include <shared_mutex>

namespace VORODE::SOCKET {

// Lets I/O threads call into a socket object only while it lives. A socket's component raises
// its events on I/O threads while the game may drop the socket on the main thread; the socket
// closes its gate first in its destructor, which waits for calls already inside to return. A call
// that ends up destroying its own socket does not wait for itself.
class HandlerGate {
public:
    template <class F>
    void Run(F&& r_call) {
        std::shared_lock lock(m_mutex);
        if (!m_open.load(std::memory_order_acquire)) return;
        const HandlerGate* outer = t_inside;
        t_inside = this;
        struct Restore {
            const HandlerGate* outer;
            ~Restore() { t_inside = outer; }
        } restore{outer};
        r_call();
    }

    void Close() {
        if (t_inside == this) {
            m_open.store(false, std::memory_order_release);
            return;
        }
        std::unique_lock lock(m_mutex);
        m_open.store(false, std::memory_order_release);
    }

private:
    static inline thread_local const HandlerGate* t_inside = nullptr;
    std::shared_mutex m_mutex;
    std::atomic<bool> m_open{true};
};

}  // namespace VORODE::SOCKET
