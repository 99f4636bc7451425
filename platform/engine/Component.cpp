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

Component::RoutineId Component::StartRoutine(std::function<bool()> r_step) {
    if (m_destroyed || !r_step) return 0;
    if (r_step()) return 0;
    if (m_destroyed) return 0;  // the first step destroyed the component
    m_routines.push_back(Routine{++m_lastRoutine, std::move(r_step), false});
    return m_lastRoutine;
}

void Component::StopRoutine(RoutineId r_routine) {
    if (r_routine == 0) return;
    if (r_routine == m_runningRoutine) m_runningStopped = true;
    for (Routine& routine : m_routines) {
        if (routine.id != r_routine) continue;
        routine.stopped = true;
        // Released outside the list: a step object's destructor may start or stop routines.
        std::function<bool()> gone = std::move(routine.step);
        return;
    }
}

void Component::StopAllRoutines() {
    if (m_runningRoutine != 0) m_runningStopped = true;
    std::vector<std::function<bool()>> gone;
    for (Routine& routine : m_routines) {
        routine.stopped = true;
        if (routine.step) gone.push_back(std::move(routine.step));
    }
}

bool Component::IsRoutineRunning(RoutineId r_routine) const {
    if (r_routine == 0) return false;
    if (r_routine == m_runningRoutine) return !m_runningStopped;
    for (const Routine& routine : m_routines)
        if (routine.id == r_routine) return !routine.stopped;
    return false;
}

void Component::RunRoutines() {
    // Routines started by a routine run from the next frame on. A step may start and stop
    // routines or destroy the component (which empties the list), so the list is indexed afresh
    // after each step. A step that throws ends its routine; the exception goes on to the player.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_routines[i].stopped) continue;
        std::function<bool()> step = std::move(m_routines[i].step);
        m_runningRoutine = m_routines[i].id;
        m_runningStopped = false;
        bool done = true;
        try {
            done = step();
        } catch (...) {
            m_runningRoutine = 0;
            if (!m_destroyed) m_routines[i].stopped = true;
            throw;
        }
        m_runningRoutine = 0;
        if (m_destroyed) return;
        if (done || m_runningStopped) {
            m_routines[i].stopped = true;
        } else {
            m_routines[i].step = std::move(step);
        }
    }
    std::erase_if(m_routines, [](const Routine& r_routine) { return r_routine.stopped; });
}

}  // namespace platform::engine
