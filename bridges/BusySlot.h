#pragma once

#include <mutex>
#include <optional>
#include <utility>

#include "core/async/Task.h"

namespace GAMEPLATFORM {

// The busy-answer kind of pending request: one waiting source at a time. A request that finds the
// slot free stores its source and goes on to ask the plug-in; one that finds it taken is answered
// at once with the operation's default and asks nothing. The slot keeps its own lock; sources are
// taken out under it and completed after it is released, so a continuation that asks again does
// not deadlock.
template <class T>
class BusySlot {
public:
    // A new source stored in the slot, or nothing when one is already waiting.
    std::optional<core::TaskCompletionSource<T>> TryStore() {
        std::scoped_lock lock(m_mutex);
        if (m_source) return std::nullopt;
        m_source.emplace();
        return m_source;
    }

    // Completes the stored source with r_value; r_empty also frees the slot for the next request
    // (a slot kept full answers every later request with the default). False when nothing waited.
    bool Complete(T r_value, bool r_empty) {
        std::optional<core::TaskCompletionSource<T>> source;
        {
            std::scoped_lock lock(m_mutex);
            if (!m_source) return false;
            source = r_empty ? std::exchange(m_source, std::nullopt) : m_source;
        }
        return source->TrySetResult(std::move(r_value));
    }

    // Takes back the source r_mine stored when its request failed before the plug-in had it,
    // completing it with r_value so its caller does not wait for ever. Requests come from the main
    // thread only, so what the slot holds then is r_mine, unless a callback already freed it.
    void GiveBack(const core::TaskCompletionSource<T>& r_mine, T r_value) {
        {
            std::scoped_lock lock(m_mutex);
            m_source.reset();
        }
        r_mine.TrySetResult(std::move(r_value));
    }

    bool Busy() const {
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
    std::optional<core::TaskCompletionSource<T>> m_source;
};

}  // namespace GAMEPLATFORM
