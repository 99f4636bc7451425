/*
 * Lets the host step an interpreted enumerator: initialisation finds its four methods once, and
 * each later call goes through a short-lived AdaptorMethods made from the stored domain and
 * instance.
 */
#include "adaptors/RoutineAdapter.h"

#include "adaptors/AdaptorMethods.h"
#include "adaptors/AdaptorResults.h"

namespace IL {

void RoutineAdapter::Adaptor::OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
    m_appdomain = &r_appdomain;
    m_instance = std::move(r_instance);
    // Built on m_instance because r_instance has been moved from.
    const AdaptorMethods methods(r_appdomain, m_instance);
    // Iterator classes implement this member explicitly, under its interface-qualified name.
    m_methodGetCurrent = methods.ExactOr("get_Current", "System.Collections.IEnumerator.get_Current", 0);
    m_methodDispose = methods.ExactOr("Dispose", "System.IDisposable.Dispose", 0);
    m_methodMoveNext = methods.Exact("MoveNext", 0);
    m_methodReset = methods.Exact("Reset", 0);
}

platform::clr::Value RoutineAdapter::Adaptor::Current() {
    if (!m_methodGetCurrent) return {};
    return AdaptorMethods(*m_appdomain, m_instance).Call(m_methodGetCurrent);
}

void RoutineAdapter::Adaptor::Dispose() {
    if (m_methodDispose) AdaptorMethods(*m_appdomain, m_instance).Call(m_methodDispose);
}

bool RoutineAdapter::Adaptor::MoveNext() {
    // Guarded whatever the handle: a missing MoveNext is one error line and the routine ends.
    if (m_appdomain == nullptr) return false;
    const platform::clr::Value result = AdaptorMethods(*m_appdomain, m_instance).CallGuarded(m_methodMoveNext);
    // None holds no bool to unbox, so it is tested first and ends the routine just as false does.
    if (result.IsNone()) return false;
    return AdaptorResults::Unbox<bool>(result);
}

void RoutineAdapter::Adaptor::Reset() {
    if (m_methodReset) AdaptorMethods(*m_appdomain, m_instance).Call(m_methodReset);
}

}  // namespace IL
