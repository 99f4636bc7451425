#pragma once

#include <atomic>
#include <cstdint>

namespace platform::clr {

namespace detail {
// The slot of the last counter this thread touched: nearly every lease is of the one domain.
// Trivially destructible, so usable until the thread is gone; id 0 is no counter's.
struct LastLeaseSlot {
    std::uint64_t id = 0;
    std::atomic<int>* count = nullptr;
};
inline thread_local LastLeaseSlot t_lastLeaseSlot{};
}  // namespace detail

// How many leases of one domain are alive, counted without a locked instruction per lease: each
// thread counts its own leases in a slot only it writes, and the total sums the slots. A lease
// is taken on every guarded call, so the count must cost next to nothing there; the total is
// only read by checks and tests.
class LeaseCounter {
public:
    LeaseCounter();
    ~LeaseCounter();
    LeaseCounter(const LeaseCounter&) = delete;
    LeaseCounter& operator=(const LeaseCounter&) = delete;

    // The calling thread's count changes by r_delta; its first change claims the thread's slot.
    // Only this thread writes its slot: a plain load and store, no locked instruction, inline.
    void Add(int r_delta) {
        detail::LastLeaseSlot& last = detail::t_lastLeaseSlot;
        if (last.id == m_id) [[likely]] {
            last.count->store(last.count->load(std::memory_order_relaxed) + r_delta, std::memory_order_relaxed);
            return;
        }
        AddFirst(r_delta);
    }
    int Total() const;

private:
    // A change of a thread whose last counter was another one (or that has none yet).
    [[gnu::noinline]] void AddFirst(int r_delta);

    std::uint64_t m_id;  // never reused, so a thread's slot never outlives its meaning
};

}  // namespace platform::clr
