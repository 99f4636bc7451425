#include "adaptors/IAsyncStateMachineAdaptor.h"

#include "adaptors/AdaptorMethods.h"

namespace IL {

void IAsyncStateMachineAdaptor::Adaptor::OnInitialize(platform::clr::Domain& r_appdomain,
                                                      platform::clr::ManagedRef r_instance) {
    m_appdomain = &r_appdomain;
    m_instance = std::move(r_instance);
    const AdaptorMethods methods(r_appdomain, m_instance);
    m_methodMoveNext = methods.Exact("MoveNext", 0);
    m_methodSetStateMachine = methods.Exact("SetStateMachine", 1);
}

void IAsyncStateMachineAdaptor::Adaptor::MoveNext() {
    if (m_methodMoveNext) AdaptorMethods(*m_appdomain, m_instance).Call(m_methodMoveNext);
}

void IAsyncStateMachineAdaptor::Adaptor::SetStateMachine(const platform::clr::Value& r_stateMachine) {
    if (!m_methodSetStateMachine) return;
    const platform::clr::Value args[] = {r_stateMachine};
    AdaptorMethods(*m_appdomain, m_instance).Call(m_methodSetStateMachine, args);
}

}  // namespace IL
