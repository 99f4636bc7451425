#pragma once

#include <string>
#include <utility>

#include "listeners/AScriptBehaviourListener.h"

namespace testsupport {

// A listener component for any listener class, with the constructor arguments given.
class NamedListener final : public GAME::AScriptBehaviourListener {
public:
    explicit NamedListener(std::string r_listenerType, core::ObjectArray r_args = nullptr)
        : m_listenerType(std::move(r_listenerType)), m_args(std::move(r_args)) {}

    std::string listenerType() const override { return m_listenerType; }
    core::ObjectArray constructorArgs() const override { return m_args; }
    std::string typeFullName() const override { return "testsupport.NamedListener"; }

private:
    std::string m_listenerType;
    core::ObjectArray m_args;
};

}  // namespace testsupport
