#pragma once

#include <mutex>
#include <optional>
#include <utility>

#include "core/async/Task.h"

namespace GAMEPLATFORM {

// The replacing kind of pending request: one source per operation, and a new request takes the
// slot. The request it replaces is completed with the operation's failure answer instead of being
// dropped, so its caller does not wait for ever. The slot keeps its own lock; sources are taken
// out under it and completed after it is released.
template <class T>
class ReplacingSlot {
public:
    using Source = core::TaskCompletionSource<T>;

    // A new source stored in the slot; a source it replaces gets r_replaced.
    template <class... V>
    Source Store(V&&... r_replaced) {
        Source mine;
        std::optional<Source> dropped;
        {
            std::scoped_lock lock(m_mutex);
            dropped = std::exchange(m_source, mine);
        }
        if (dropped) dropped->TrySetResult(std::forward<V>(r_replaced)...);
        return mine;
    }

    // The source waiting in the slot, taken out when r_empty; none when nothing waits.
    std::optional<Source> Take(bool r_empty) {
        std::scoped_lock lock(m_mutex);
        if (!m_source) return std::nullopt;
        return r_empty ? std::exchange(m_source, std::nullopt) : m_source;
    }

    // Takes back r_mine when its request failed before the plug-in had it, completing it with
    // r_value. Requests come from the main thread only, so what the slot holds then is r_mine,
    // unless a callback already took it.
    template <class... V>
    void GiveBack(const Source& r_mine, V&&... r_value) {
        {
            std::scoped_lock lock(m_mutex);
            m_source.reset();
        }
        r_mine.TrySetResult(std::forward<V>(r_value)...);
    }

    bool Waiting() const {
        std::scoped_lock lock(m_mutex);
        return m_source.has_value();
    }

    // Frees the slot without completing anything (a fresh process).
    void Reset() {
        std::scoped_lock lock(m_mutex);
        m_source.reset();
    }

private:
    mutable std::mutex m_mutex;
    std::optional<Source> m_source;
};

}  // namespace GAMEPLATFORM
