#include "adaptors/ICollectionAdapter.h"

#include "adaptors/AdaptorElement.h"
#include "adaptors/AdaptorMethods.h"
#include "adaptors/NonGenericEnumerator.h"

namespace IL {

void ICollectionAdapter::Adaptor::OnInitialize(platform::clr::Domain& r_appdomain,
                                               platform::clr::ManagedRef r_instance) {
    m_appdomain = &r_appdomain;
    m_instance = std::move(r_instance);
    const AdaptorMethods methods(r_appdomain, m_instance);
    m_methodCount = methods.Search("get_Count", 0);
    m_IsSynchronized = methods.Search("get_IsSynchronized", 0);
    m_SyncRoot = methods.Search("get_SyncRoot", 0);
    m_CopyTo = methods.Search("CopyTo", 2);
    m_methodGetEnumerator = methods.ExactOr("GetEnumerator", "System.Collections.IEnumerable.GetEnumerator", 0);
}

int ICollectionAdapter::Adaptor::Count() {
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<std::int32_t>(m_methodCount);
}

bool ICollectionAdapter::Adaptor::IsSynchronized() {
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<bool>(m_IsSynchronized);
}

platform::clr::Value ICollectionAdapter::Adaptor::SyncRoot() {
    return AdaptorMethods(*m_appdomain, m_instance).Call(m_SyncRoot);
}

void ICollectionAdapter::Adaptor::CopyTo(std::vector<platform::clr::Value>& r_array, int r_index) {
    AdaptorMethods(*m_appdomain, m_instance).CopyTo<AdaptorElement<words::Object>>(m_CopyTo, r_array, r_index);
}

std::shared_ptr<System::IEnumerator> ICollectionAdapter::Adaptor::GetEnumerator() {
    return NonGenericEnumerator::Of(AdaptorMethods(*m_appdomain, m_instance), m_methodGetEnumerator);
}

}  // namespace IL
