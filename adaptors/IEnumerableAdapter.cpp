#include "adaptors/IEnumerableAdapter.h"

#include "adaptors/AdaptorMethods.h"
#include "adaptors/AdaptorResults.h"
#include "adaptors/NonGenericEnumerator.h"

namespace IL {

void IEnumerableAdapter::Adaptor::OnInitialize(platform::clr::Domain& r_appdomain,
                                               platform::clr::ManagedRef r_instance) {
    m_appdomain = &r_appdomain;
    m_instance = std::move(r_instance);
    const AdaptorMethods methods(r_appdomain, m_instance);
    m_methodGetCurrent = methods.ExactOr("get_Current", "System.Collections.IEnumerator.get_Current", 0);
    m_methodDispose = methods.ExactOr("Dispose", "System.IDisposable.Dispose", 0);
    m_methodMoveNext = methods.Exact("MoveNext", 0);
    m_methodReset = methods.Exact("Reset", 0);
    m_methodGetEnumerator = methods.ExactOr("GetEnumerator", "System.Collections.IEnumerable.GetEnumerator", 0);
    // Compilers spell the element type of the explicit implementation either way.
    m_methodGetEnumeratorObject =
        methods.ExactOr("GetEnumerator", "System.Collections.Generic.IEnumerable<System.Object>.GetEnumerator", 0);
    if (!m_methodGetEnumeratorObject)
        m_methodGetEnumeratorObject = methods.Exact("System.Collections.Generic.IEnumerable<object>.GetEnumerator", 0);
}

platform::clr::Value IEnumerableAdapter::Adaptor::Current() {
    if (!m_methodGetCurrent) return {};
    return AdaptorMethods(*m_appdomain, m_instance).Call(m_methodGetCurrent);
}

void IEnumerableAdapter::Adaptor::Dispose() {
    if (m_methodDispose) AdaptorMethods(*m_appdomain, m_instance).Call(m_methodDispose);
}

bool IEnumerableAdapter::Adaptor::MoveNext() {
    if (!m_methodMoveNext) return false;
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<bool>(m_methodMoveNext);
}

void IEnumerableAdapter::Adaptor::Reset() {
    if (m_methodReset) AdaptorMethods(*m_appdomain, m_instance).Call(m_methodReset);
}

std::shared_ptr<System::IEnumerator> IEnumerableAdapter::Adaptor::GetEnumerator() {
    if (!m_methodGetEnumerator) return nullptr;
    return NonGenericEnumerator::Of(AdaptorMethods(*m_appdomain, m_instance), m_methodGetEnumerator);
}

std::shared_ptr<System::Generic::IEnumeratorT<platform::clr::Value>> IEnumerableAdapter::Adaptor::GetEnumeratorT() {
    if (!m_methodGetEnumeratorObject) return nullptr;
    platform::clr::ManagedRef enumerator = AdaptorResults::Enumerator(
        *m_appdomain, AdaptorMethods(*m_appdomain, m_instance).Call(m_methodGetEnumeratorObject),
        "System.Collections.Generic.IEnumerator`1[System.Object]");
    if (!enumerator) return nullptr;
    return NonGenericEnumerator::Face<System::Generic::IEnumeratorT<platform::clr::Value>>(
        *m_appdomain, enumerator, [&] { return std::make_shared<Adaptor>(*m_appdomain, enumerator); });
}

}  // namespace IL
