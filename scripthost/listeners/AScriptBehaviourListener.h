#pragma once

#include <string>

#include "core/calltable/Value.h"
#include "platform/engine/Component.h"

namespace GAME {

// The host base of UI components whose behaviour lives in an interpreted listener class: the
// component makes its interpreted twin on first use and links it back to itself. What the
// component forwards to the twin belongs to the concrete listener components. Main thread only.
class AScriptBehaviourListener : public platform::engine::Component {
public:
    // r_listenerClass: the interpreted class's full name; r_args: its constructor's arguments
    // (none for the parameterless constructor).
    explicit AScriptBehaviourListener(std::string r_listenerClass, core::ObjectArray r_args = {});

    // The twin as host code holds it (the listener adaptor's instance object, mirrored to this
    // component), made on the first read only; none when it could not be made, which is logged.
    const core::Value& listener();
    // Whether the first read happened.
    bool listenerInitialised() const { return m_onInitializeListener; }
    const std::string& listenerClass() const { return m_listenerClass; }

    // The managed name the twin knows its mirror's type by.
    virtual std::string MirrorTypeName() const { return "GAME.AScriptBehaviourListener"; }

private:
    std::string m_listenerClass;
    core::ObjectArray m_args;
    core::Value m_listener;
    bool m_onInitializeListener = false;
};

}  // namespace GAME
