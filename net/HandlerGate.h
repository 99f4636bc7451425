#pragma once

#include <atomic>
#include <shared_mutex>

namespace VORODE::SOCKET {

// Lets other threads call into a socket object only while it lives. Completions and raised
// events arrive on I/O threads while the game may drop the socket on the main thread; the object
// closes its gate first in its destructor, which waits for calls already inside to return and
// turns away later ones. A call that ends up destroying its own object (at any depth of nested
// gates) does not wait for itself.
class HandlerGate {
public:
    template <class F>
    void Run(F&& r_call) {
        // Already inside (a call that raises another event of the same object): the lock is held.
        if (IsInside()) {
            if (m_open.load(std::memory_order_acquire)) r_call();
            return;
        }
        std::shared_lock lock(m_mutex);
        if (!m_open.load(std::memory_order_acquire)) return;
        Inside inside{this, t_inside};
        t_inside = &inside;
        struct Restore {
            const Inside* outer;
            ~Restore() { t_inside = outer; }
        } restore{inside.outer};
        r_call();
    }

    void Close() {
        if (IsInside()) {
            m_open.store(false, std::memory_order_release);
            return;
        }
        std::unique_lock lock(m_mutex);
        m_open.store(false, std::memory_order_release);
    }

private:
    bool IsInside() const {
        for (const Inside* inside = t_inside; inside; inside = inside->outer)
            if (inside->gate == this) return true;
        return false;
    }

    struct Inside {
        const HandlerGate* gate;
        const Inside* outer;
    };
    static inline thread_local const Inside* t_inside = nullptr;
    std::shared_mutex m_mutex;
    std::atomic<bool> m_open{true};
};

}  // namespace VORODE::SOCKET
