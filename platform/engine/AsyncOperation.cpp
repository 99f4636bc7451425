#include "platform/engine/AsyncOperation.h"

namespace platform::engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> r_handler) {
    if (!r_handler) return;
    if (m_done) {
        r_handler(*this);
        return;
    }
    m_handlers.push_back(std::move(r_handler));
}

void AsyncOperation::Complete() {
    if (m_done) return;
    m_done = true;
    m_progress = 1.0f;
    auto keepAlive = weak_from_this().lock();
    auto handlers = std::move(m_handlers);
    m_handlers.clear();
    for (auto& handler : handlers) handler(*this);
}

}  // namespace platform::engine
