#include "platform/clr/Lease.h"

#include "platform/clr/Domain.h"

namespace platform::clr {

Lease::Lease(Domain& r_domain) : m_domain(r_domain), m_attachment(r_domain) { m_domain.m_lent.Add(1); }

Lease::~Lease() { m_domain.m_lent.Add(-1); }

Outcome<Value> Lease::Invoke(MethodHandle r_method, const Value& r_self, std::span<const Value> r_args) {
    Outcome<Value> result = m_domain.Invoke(r_method, r_self, r_args);
    if (!result) m_stackText = result.error().stackText;
    return result;
}

}  // namespace platform::clr
