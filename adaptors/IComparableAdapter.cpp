#include "adaptors/IComparableAdapter.h"

#include "adaptors/AdaptorMethods.h"
#include "adaptors/AdaptorResults.h"

namespace IL {

void IComparableAdapter::Adaptor::OnInitialize(platform::clr::Domain& r_appdomain,
                                               platform::clr::ManagedRef r_instance) {
    m_appdomain = &r_appdomain;
    m_instance = std::move(r_instance);
    m_methodCompareTo = AdaptorMethods(r_appdomain, m_instance).Interface("System.IComparable", "CompareTo", 1);
}

int IComparableAdapter::Adaptor::CompareTo(const platform::clr::Value& r_obj) {
    const platform::clr::Value args[] = {r_obj};
    return AdaptorResults::Unbox<std::int32_t>(AdaptorMethods(*m_appdomain, m_instance).Call(m_methodCompareTo, args));
}

}  // namespace IL
