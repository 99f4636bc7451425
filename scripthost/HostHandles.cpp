#include "scripthost/HostHandles.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace IL {
namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<std::int64_t, std::shared_ptr<void>> objects;
    std::vector<std::shared_ptr<void>> released;  // destroyed on the main thread
    std::int64_t next = 1;
};

Table& table() {
    static Table* const instance = new Table();
    return *instance;
}

}  // namespace

std::int64_t HostHandles::Take(std::shared_ptr<void> r_object) {
    Table& t = table();
    std::vector<std::shared_ptr<void>> released;
    std::int64_t handle = 0;
    {
        std::lock_guard guard(t.lock);
        released.swap(t.released);
        handle = t.next++;
        t.objects.emplace(handle, std::move(r_object));
    }
    return handle;  // `released` goes here, outside the lock
}

std::shared_ptr<void> HostHandles::Find(std::int64_t r_handle) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    auto found = t.objects.find(r_handle);
    return found == t.objects.end() ? nullptr : found->second;
}

void HostHandles::Release(std::int64_t r_handle) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    auto found = t.objects.find(r_handle);
    if (found == t.objects.end()) return;
    t.released.push_back(std::move(found->second));
    t.objects.erase(found);
}

void HostHandles::ThrowUnknown(std::int64_t r_handle) {
    throw std::invalid_argument("no host object for handle " + std::to_string(r_handle));
}

}  // namespace IL
