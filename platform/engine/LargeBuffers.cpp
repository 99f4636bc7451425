#include "platform/engine/LargeBuffers.h"

#include <algorithm>
#include <mutex>

namespace platform::engine {
namespace {

struct Kept {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> buffers;  // guarded by mutex
    std::size_t bytes = 0;                                            // capacities, guarded by mutex
};

Kept& Store() {
    // Never destroyed: buffers may be let go by other statics at exit.
    static Kept* kept = new Kept();
    return *kept;
}

void GiveBack(std::vector<std::uint8_t>* r_buffer) {
    std::unique_ptr<std::vector<std::uint8_t>> buffer(r_buffer);
    const std::size_t capacity = buffer->capacity();
    Kept& kept = Store();
    if (capacity > LargeBuffers::kKeptBytes) return;
    std::unique_ptr<std::vector<std::uint8_t>> dropped;  // freed outside the lock
    std::scoped_lock lock(kept.mutex);
    kept.bytes += capacity;
    kept.buffers.push_back(std::move(buffer));
    // Over the bounds, the smallest go first: the large buffers are the ones worth keeping.
    while (kept.buffers.size() > LargeBuffers::kKeptCount || kept.bytes > LargeBuffers::kKeptBytes) {
        auto smallest =
            std::min_element(kept.buffers.begin(), kept.buffers.end(),
                             [](const auto& r_a, const auto& r_b) { return r_a->capacity() < r_b->capacity(); });
        kept.bytes -= (*smallest)->capacity();
        dropped = std::move(*smallest);
        kept.buffers.erase(smallest);
    }
}

}  // namespace

std::shared_ptr<std::vector<std::uint8_t>> LargeBuffers::Take(std::size_t r_size) {
    if (r_size < kFrom) return std::make_shared<std::vector<std::uint8_t>>(r_size);
    std::unique_ptr<std::vector<std::uint8_t>> buffer;
    {
        Kept& kept = Store();
        std::scoped_lock lock(kept.mutex);
        // The buffer whose last size is nearest r_size: growing a vector's size clears the
        // bytes added, and shrinking a large one for a small request makes the next large request
        // clear them (a 64 MiB buffer used for 1 MiB clears 63 MiB when it is used for 64 again).
        auto distance = [r_size](const auto& r_buffer) {
            const std::size_t size = r_buffer->size();
            return size > r_size ? size - r_size : r_size - size;
        };
        auto best = kept.buffers.end();
        for (auto it = kept.buffers.begin(); it != kept.buffers.end(); ++it)
            if ((*it)->capacity() >= r_size && (best == kept.buffers.end() || distance(*it) < distance(*best)))
                best = it;
        if (best != kept.buffers.end()) {
            buffer = std::move(*best);
            kept.buffers.erase(best);
            kept.bytes -= buffer->capacity();
        }
    }
    if (!buffer) buffer = std::make_unique<std::vector<std::uint8_t>>();
    buffer->resize(r_size);  // within its capacity: only bytes past its last size are cleared
    return std::shared_ptr<std::vector<std::uint8_t>>(buffer.release(), &GiveBack);
}

void LargeBuffers::Release() {
    Kept& kept = Store();
    std::scoped_lock lock(kept.mutex);
    kept.buffers.clear();
    kept.bytes = 0;
}

std::size_t LargeBuffers::KeptBytes() {
    Kept& kept = Store();
    std::scoped_lock lock(kept.mutex);
    return kept.bytes;
}

}  // namespace platform::engine
