#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "core/async/Task.h"

namespace GAMEPLATFORM {

// The shared-waiting-list kind of pending request: every request joins the list, the first of a
// batch asks the plug-in, and the one answer completes the whole batch. The list keeps its own
// lock; the batch is taken out under it and completed after it is released, so a continuation
// that asks again starts a new batch instead of deadlocking.
template <class T>
class WaitingList {
public:
    struct Joined {
        core::TaskCompletionSource<T> source;
        bool first;  // the request that asks the plug-in
    };

    Joined Join() {
        core::TaskCompletionSource<T> source;
        std::scoped_lock lock(m_mutex);
        m_waiting.push_back(source);
        return {source, m_waiting.size() == 1};
    }

    // Completes every waiting request with r_value (the answer, or the default of a batch whose
    // request never reached the plug-in).
    void CompleteAll(const T& r_value) {
        std::vector<core::TaskCompletionSource<T>> batch;
        {
            std::scoped_lock lock(m_mutex);
            batch.swap(m_waiting);
        }
        for (const auto& source : batch) source.TrySetResult(r_value);
    }

    // Forgets the waiting requests without completing them (a fresh process).
    void Reset() {
        std::scoped_lock lock(m_mutex);
        m_waiting.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<core::TaskCompletionSource<T>> m_waiting;
};

}  // namespace GAMEPLATFORM
