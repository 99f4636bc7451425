#include "scripthost/ManagedBuffers.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace IL {
namespace {

struct Entry {
    std::weak_ptr<std::vector<std::uint8_t>> buffer;
    platform::clr::ManagedRef array;
};

struct Table {
    std::mutex mutex;
    std::unordered_map<const void*, Entry> entries;
    std::size_t sweepAt = 64;

    // Under the lock. Sweeps when the table has doubled since the last sweep, so the cost stays
    // constant per entry.
    void Put(const core::Bytes& r_buffer, platform::clr::ManagedRef r_array) {
        if (entries.size() >= sweepAt) {
            std::erase_if(entries, [](const auto& r_entry) { return r_entry.second.buffer.expired(); });
            sweepAt = std::max<std::size_t>(64, entries.size() * 2);
        }
        entries[r_buffer.get()] = Entry{r_buffer, std::move(r_array)};
    }
};

Table& Shared() {
    static Table* table = new Table();  // managed handles may still be let go of at exit
    return *table;
}

}  // namespace

void ManagedBuffers::Remember(const core::Bytes& r_buffer, const platform::clr::ManagedRef& r_array) {
    if (!r_buffer || !r_array) return;
    Table& table = Shared();
    std::scoped_lock lock(table.mutex);
    table.Put(r_buffer, r_array);
}

platform::clr::ManagedRef ManagedBuffers::Of(platform::clr::Domain& r_domain, const core::Bytes& r_buffer) {
    if (!r_buffer) return {};
    Table& table = Shared();
    {
        std::scoped_lock lock(table.mutex);
        auto found = table.entries.find(r_buffer.get());
        // The address alone is not enough: a freed buffer's address can come back for a new one.
        if (found != table.entries.end() && found->second.buffer.lock() == r_buffer) return found->second.array;
    }
    platform::clr::ManagedRef array = r_domain.NewBytes(*r_buffer);
    std::scoped_lock lock(table.mutex);
    table.Put(r_buffer, array);
    return array;
}

}  // namespace IL
