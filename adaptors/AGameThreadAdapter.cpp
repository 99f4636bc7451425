/*
 * Forwards the host worker's hooks to an interpreted instance. OnInitialize stores the domain and
 * the instance and looks up one method handle per hook; each hook then tests its handle and calls
 * through a short-lived AdaptorMethods. OnInitialize must have run before the worker starts, since
 * the hooks read those fields without a lock.
 */
#include "adaptors/AGameThreadAdapter.h"

#include "adaptors/AdaptorMethods.h"
#include "adaptors/AdaptorResults.h"
#include "platform/log/Log.h"
#include "scripthost/ScriptException.h"

namespace IL {

void AGameThreadAdapter::Adaptor::OnInitialize(platform::clr::Domain& r_appdomain,
                                               platform::clr::ManagedRef r_instance) {
    m_appdomain = &r_appdomain;
    m_instance = std::move(r_instance);
    // Built only after the move: it keeps a reference to m_instance and reads the class from it
    // during the lookups below.
    const AdaptorMethods methods(r_appdomain, m_instance);
    m_methodOnThreadUpdate = methods.Exact("OnThreadUpdate", 1);
    m_methodOnupdateMillisecond = methods.Search("get_updateMillisecond", 0);
    m_methodOnDispose = methods.Exact("OnDispose", 0);
    m_methodOnStart = methods.Exact("OnStart", 1);
    m_methodOnAbort = methods.Exact("OnAbort", 1);
}

bool AGameThreadAdapter::Adaptor::OnThreadUpdate(float r_deltaTime) {
    if (!m_methodOnThreadUpdate) return false;
    const platform::clr::Value args[] = {platform::clr::Value(r_deltaTime)};
    // What the pass throws reaches the worker loop, which logs it and stops the worker.
    return AdaptorResults::Unbox<bool>(AdaptorMethods(*m_appdomain, m_instance).Call(m_methodOnThreadUpdate, args));
}

int AGameThreadAdapter::Adaptor::updateMillisecond() {
    if (!m_methodOnupdateMillisecond) return 0;
    // What the getter throws reaches the worker loop, which logs it and stops the worker.
    return AdaptorResults::Unbox<std::int32_t>(
        AdaptorMethods(*m_appdomain, m_instance).Call(m_methodOnupdateMillisecond));
}

void AGameThreadAdapter::Adaptor::OnStart(AGameThread&) {
    if (!m_methodOnStart) return;
    const platform::clr::Value args[] = {platform::clr::Value(m_instance)};
    AdaptorMethods(*m_appdomain, m_instance).Call(m_methodOnStart, args);
}

void AGameThreadAdapter::Adaptor::OnAbort(AGameThread&) {
    if (!m_methodOnAbort) return;
    const platform::clr::Value args[] = {platform::clr::Value(m_instance)};
    AdaptorMethods(*m_appdomain, m_instance).Call(m_methodOnAbort, args);
}

// An interpreted OnDispose that calls its base does not come back here: BaseOnDispose names
// AGameThread::OnDispose directly, so the two cannot call each other without end.
void AGameThreadAdapter::Adaptor::OnDispose() {
    if (!m_methodOnDispose) return AGameThread::OnDispose();
    AdaptorMethods(*m_appdomain, m_instance).Call(m_methodOnDispose);
}

}  // namespace IL
