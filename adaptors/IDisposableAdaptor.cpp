#include "adaptors/IDisposableAdaptor.h"

#include "adaptors/AdaptorMethods.h"
#include "adaptors/AdaptorResults.h"

namespace IL {

IDisposableAdaptor::Adaptor::Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance)
    : AdaptorObject(r_appdomain, std::move(r_instance)) {
    m_methodDispose = AdaptorMethods(r_appdomain, m_instance).Interface("System.IDisposable", "Dispose", 0);
}

void IDisposableAdaptor::Adaptor::Dispose() { AdaptorMethods(*m_appdomain, m_instance).Call(m_methodDispose); }

}  // namespace IL
