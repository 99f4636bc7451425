#pragma once

#include <span>
#include <string>

#include "platform/clr/Domain.h"
#include "platform/clr/Handle.h"
#include "platform/clr/Outcome.h"
#include "platform/clr/ThreadAttachment.h"
#include "platform/clr/Value.h"

namespace platform::clr {

// An interpreter borrowed from the domain for a run of calls: the calling thread is attached
// while the lease lives, the domain counts leases out (Domain::LentInterpreters), and the lease
// keeps the stack text of its last failed call. Given back when destroyed, on every path.
class Lease {
public:
    // Inline: a lease is taken on every guarded call.
    explicit Lease(Domain& r_domain) : m_domain(r_domain), m_attachment(r_domain) { m_domain.m_lent.Add(1); }
    ~Lease() { m_domain.m_lent.Add(-1); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Outcome<Value> Invoke(MethodHandle r_method, const Value& r_self, std::span<const Value> r_args) {
        Outcome<Value> result = m_domain.Invoke(r_method, r_self, r_args);
        if (!result) [[unlikely]]
            m_stackText = result.error().stackText;
        return result;
    }
    // The managed call stack of the last failed Invoke; empty before one failed.
    const std::string& StackText() const noexcept { return m_stackText; }
    Domain& domain() const noexcept { return m_domain; }

private:
    Domain& m_domain;
    ThreadAttachment m_attachment;
    std::string m_stackText;
};

}  // namespace platform::clr
