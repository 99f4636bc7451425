#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace platform::engine {

// A UI button: its click runs the listeners added so far, in order. Main thread only.
class Button : public Component {
public:
    void AddClickListener(std::function<void()> r_listener) { m_onClick.push_back(std::move(r_listener)); }

    // What the engine does when the user presses the button (nothing when it is not live and
    // enabled in an active object). The listeners are taken first, so one may add or destroy.
    void Click() {
        if (!alive() || destroyRequested() || !isActiveAndEnabled()) return;
        const std::vector<std::function<void()>> listeners = m_onClick;
        for (const auto& listener : listeners) listener();
    }

private:
    std::vector<std::function<void()>> m_onClick;
};

}  // namespace platform::engine
