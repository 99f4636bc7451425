#include "platform/clr/LeaseCounter.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::clr {
namespace {

struct Slot {
    std::atomic<int> count{0};  // written by its own thread only, read by Total
};

// Counters and the slots threads claimed for them, by counter id. Never destroyed: threads may
// end after the process's static objects are gone.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uint64_t, std::vector<std::shared_ptr<Slot>>> slots;
    // Leases of threads whose slots are already gone (taken by a thread-exit destructor), counted
    // under the mutex.
    std::unordered_map<std::uint64_t, int> strays;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

std::atomic<std::uint64_t> g_nextId{1};

thread_local bool t_slotsGone = false;

// The calling thread's slots. A thread ends with no lease alive, so dropping its slots leaves
// every total as it was.
struct ThreadSlots {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Slot>>> claimed;
    ~ThreadSlots() {
        detail::t_lastLeaseSlot = {};
        t_slotsGone = true;
        Registry& registry = TheRegistry();
        std::scoped_lock lock(registry.mutex);
        for (const auto& [id, slot] : claimed) {
            auto found = registry.slots.find(id);
            if (found == registry.slots.end()) continue;  // the counter is gone
            std::erase(found->second, slot);
        }
    }
};
thread_local ThreadSlots t_slots;

}  // namespace

LeaseCounter::LeaseCounter() : m_id(g_nextId.fetch_add(1, std::memory_order_relaxed)) {
    Registry& registry = TheRegistry();
    std::scoped_lock lock(registry.mutex);
    registry.slots.try_emplace(m_id);
}

LeaseCounter::~LeaseCounter() {
    Registry& registry = TheRegistry();
    std::scoped_lock lock(registry.mutex);
    registry.slots.erase(m_id);
    registry.strays.erase(m_id);
}

void LeaseCounter::AddFirst(int r_delta) {
    Registry& registry = TheRegistry();
    if (t_slotsGone) {
        std::scoped_lock lock(registry.mutex);
        if (registry.slots.contains(m_id)) registry.strays[m_id] += r_delta;
        return;
    }
    auto mine = std::find_if(t_slots.claimed.begin(), t_slots.claimed.end(),
                             [&](const auto& r_claimed) { return r_claimed.first == m_id; });
    if (mine == t_slots.claimed.end()) {
        auto slot = std::make_shared<Slot>();
        {
            std::scoped_lock lock(registry.mutex);
            registry.slots[m_id].push_back(slot);
        }
        t_slots.claimed.emplace_back(m_id, slot);
        mine = std::prev(t_slots.claimed.end());
    }
    detail::t_lastLeaseSlot = {m_id, &mine->second->count};
    Add(r_delta);
}

int LeaseCounter::Total() const {
    Registry& registry = TheRegistry();
    std::scoped_lock lock(registry.mutex);
    int total = 0;
    if (auto stray = registry.strays.find(m_id); stray != registry.strays.end()) total += stray->second;
    auto found = registry.slots.find(m_id);
    if (found != registry.slots.end())
        for (const auto& slot : found->second) total += slot->count.load(std::memory_order_relaxed);
    return total;
}

}  // namespace platform::clr
