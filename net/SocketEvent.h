#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "core/util/Delegate.h"

namespace VORODE::SOCKET {

// An event of a socket component: handlers run in the order they were added. Adding, removing and
// raising are safe from any thread; a raise calls a snapshot of the list with no lock held, so a
// handler may add or remove handlers (which count from the next raise on).
template <class... Args>
class SocketEvent {
public:
    using Handler = core::Delegate<void(Args...)>;

    void Add(Handler r_handler) {
        if (!r_handler) return;
        std::scoped_lock lock(m_mutex);
        auto handlers = std::make_shared<std::vector<Handler>>(*m_handlers);
        handlers->push_back(std::move(r_handler));
        m_handlers = std::move(handlers);
    }
    // Removes the last added handler equal to r_handler.
    void Remove(const Handler& r_handler) {
        std::scoped_lock lock(m_mutex);
        auto found = std::find(m_handlers->rbegin(), m_handlers->rend(), r_handler);
        if (found == m_handlers->rend()) return;
        auto handlers = std::make_shared<std::vector<Handler>>(*m_handlers);
        handlers->erase(handlers->begin() + (std::distance(found, m_handlers->rend()) - 1));
        m_handlers = std::move(handlers);
    }
    void Raise(Args... r_args) const {
        // The list is replaced, never changed, so a raise holds its snapshot without copying it
        // (events are raised per received chunk; handlers change rarely).
        std::shared_ptr<const std::vector<Handler>> handlers;
        {
            std::scoped_lock lock(m_mutex);
            handlers = m_handlers;
        }
        for (const Handler& handler : *handlers) handler(r_args...);
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const std::vector<Handler>> m_handlers = std::make_shared<const std::vector<Handler>>();
};

}  // namespace VORODE::SOCKET
