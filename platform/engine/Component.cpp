#include "platform/engine/Component.h"

#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"

namespace platform::engine {

void Component::SetEnabled(bool r_enabled) {
    if (m_enabled == r_enabled || m_destroyed) return;
    m_enabled = r_enabled;
    if (!m_sceneObject || !m_sceneObject->activeInHierarchy()) return;
    if (r_enabled && !m_enableSent) {
        m_enableSent = true;
        OnEnable();
    } else if (!r_enabled && m_enableSent) {
        m_enableSent = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_sceneObject != nullptr && m_sceneObject->activeInHierarchy();
}

void Component::StartRoutine(std::function<bool()> r_step) {
    if (m_destroyed || !r_step) return;
    if (r_step()) return;
    m_routines.push_back(std::move(r_step));
}

void Component::RunRoutines() {
    // Routines started by a routine run from the next frame on.
    const std::size_t count = m_routines.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto step = std::move(m_routines[i]);
        bool done = m_destroyed || step();
        if (!done) m_routines[kept++] = std::move(step);
    }
    m_routines.erase(m_routines.begin() + static_cast<std::ptrdiff_t>(kept),
                     m_routines.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace platform::engine
