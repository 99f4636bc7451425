/*
 * Binds an interpreted comparer in OnInitialize, then serves each host call by packing the
 * arguments into an array, running the stored handle and unboxing the result. The handles belong
 * to the bound instance and stay as they are until OnInitialize runs again.
 */
#include "adaptors/IEqualityComparerAdaptor.h"

#include "adaptors/AdaptorMethods.h"
#include "adaptors/AdaptorResults.h"

namespace IL {

void IEqualityComparerAdaptor::Adaptor::OnInitialize(platform::clr::Domain& r_appdomain,
                                                     platform::clr::ManagedRef r_instance) {
    m_appdomain = &r_appdomain;
    m_instance = std::move(r_instance);
    const AdaptorMethods methods(r_appdomain, m_instance);
    m_methodEquals = methods.Search("Equals", 2);
    m_methodGetHashCode = methods.Search("GetHashCode", 1);
}

bool IEqualityComparerAdaptor::Adaptor::Equals(const platform::clr::Value& r_x, const platform::clr::Value& r_y) {
    if (!m_methodEquals) return false;
    const platform::clr::Value args[] = {r_x, r_y};
    return AdaptorResults::Unbox<bool>(AdaptorMethods(*m_appdomain, m_instance).Call(m_methodEquals, args));
}

int IEqualityComparerAdaptor::Adaptor::GetHashCode(const platform::clr::Value& r_obj) {
    // A constant hash agrees with whatever Equals answers, at the price of every object sharing
    // the same hash.
    if (!m_methodGetHashCode) return 0;
    const platform::clr::Value args[] = {r_obj};
    return AdaptorResults::Unbox<std::int32_t>(
        AdaptorMethods(*m_appdomain, m_instance).Call(m_methodGetHashCode, args));
}

}  // namespace IL
