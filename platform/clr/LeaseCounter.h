#pragma once

#include <cstdint>

namespace platform::clr {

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
    void Add(int r_delta);
    int Total() const;

private:
    // A change of a thread whose last counter was another one (or that has none yet).
    [[gnu::noinline]] void AddFirst(int r_delta);

    std::uint64_t m_id;  // never reused, so a thread's slot never outlives its meaning
};

}  // namespace platform::clr
