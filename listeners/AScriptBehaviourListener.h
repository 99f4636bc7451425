#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/calltable/Value.h"
#include "platform/engine/Component.h"
#include "scripthost/ListenerTwinHolder.h"

namespace GAME {

class IScriptBehaviourListener;

// The host base of UI components whose behaviour lives in an interpreted listener class. On first
// need (its first life-cycle message, or the first read of listener()) the component creates its
// twin once, by class name and with its set values as constructor arguments, links the twin back
// to itself and from then on forwards its five life-cycle messages to it. A component whose twin
// could not be made stays silent for its whole life: there is no retry. Main thread only.
class AScriptBehaviourListener : public platform::engine::Component, public IL::ListenerTwinHolder {
public:
    AScriptBehaviourListener() = default;

    // Full name of the listener class ("Game." and the component's class name).
    virtual std::string listenerType() const = 0;
    // The constructor arguments, made afresh from the set values on every read; none for the
    // parameterless constructor.
    virtual core::ObjectArray constructorArgs() const = 0;
    // The managed full name of the concrete component class, the type the twin's mirror has.
    virtual std::string typeFullName() const = 0;

    // The twin as host code holds it (the listener adaptor's instance object); none when it could
    // not be made or is no listener. The first read creates it.
    const core::Value& listener();
    // The twin's listener interface (within listener()); none as listener() is. The first read
    // creates the twin.
    IScriptBehaviourListener* listenerInterface();
    // The interpreted instance of the twin when the twin is an interpreted listener's instance
    // object; none otherwise. The first read creates the twin.
    platform::clr::ManagedRef listenerTwinInstance() override;
    // Whether the creation was attempted.
    bool listenerInitialised() const { return m_onInitializeListener; }

    // The reflection path, taken when the call table declines the creation: makes r_type with
    // r_args into r_instance and answers whether it could. Installed by whoever loads the update
    // assembly by reflection; without one that path answers false.
    using ReflectionCreator =
        std::function<bool(const std::string& r_type, core::Value& r_instance, const core::ObjectArray& r_args)>;
    static void SetReflectionCreator(ReflectionCreator r_creator);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnInitializeListener();
    void Adopt(const core::Value& r_result);

    bool m_onInitializeListener = false;
    std::array<core::Value, 2> m_params_create;
    std::array<core::Value, 2> m_params_setmirror;
    core::Value m_listener;
    IScriptBehaviourListener* m_listenerInterface = nullptr;  // within m_listener
};

}  // namespace GAME
