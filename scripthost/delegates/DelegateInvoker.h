#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "platform/clr/Handle.h"
#include "platform/clr/ManagedRef.h"
#include "platform/clr/Outcome.h"
#include "platform/clr/Value.h"
#include "scripthost/delegates/DelegateSignature.h"

namespace platform::clr {
class Domain;
}

namespace IL {

// The generic delegate behind a host callable: an interpreted method (with its target) or a
// managed delegate, taken as a delegate of one signature. Invoke runs it on the calling thread:
// the thread is attached for the call when it is not yet (socket completions, pool workers), and
// an interpreter is borrowed from the domain for it. It neither logs nor catches: a managed
// exception reaches the invoker as ManagedThrow of the exception, a missing delegate as
// System.NullReferenceException and a delegate of another shape as System.InvalidCastException,
// on every call. Immutable once made; shared by the callables built on it.
class DelegateInvoker {
public:
    // Around a managed delegate (none allowed: it fails when invoked). Its shape is checked when
    // it is first invoked, not here: a conversion never fails.
    static std::shared_ptr<const DelegateInvoker> OfDelegate(platform::clr::Domain& r_domain,
                                                             platform::clr::ManagedRef r_delegate,
                                                             DelegateSignature r_signature);
    // Around a method: refused with System.ArgumentException when the method does not fit the
    // signature, and System.NullReferenceException for an instance method without a target.
    static platform::clr::Outcome<std::shared_ptr<const DelegateInvoker>> OfMethod(platform::clr::Domain& r_domain,
                                                                                   platform::clr::MethodHandle r_method,
                                                                                   platform::clr::Value r_target,
                                                                                   DelegateSignature r_signature);

    const DelegateSignature& signature() const { return m_signature; }
    platform::clr::Domain& domain() const { return m_domain; }

    // The arguments in order; the result is none for a method delegate.
    platform::clr::Value Invoke(std::span<const platform::clr::Value> r_args) const;

    // Why r_method cannot stand for a delegate of r_signature; empty when it can. A type the
    // runtime does not know yet (a host type without its managed face) is taken to fit.
    static std::string Misfit(const platform::clr::Domain& r_domain, platform::clr::MethodHandle r_method,
                              const DelegateSignature& r_signature);

private:
    DelegateInvoker(platform::clr::Domain& r_domain, DelegateSignature r_signature)
        : m_domain(r_domain), m_signature(std::move(r_signature)) {}

    // The managed delegate's Invoke method and whether it fits, worked out on the first call.
    void CheckDelegate() const;

    platform::clr::Domain& m_domain;
    DelegateSignature m_signature;
    platform::clr::ManagedRef m_delegate;  // a managed delegate, or
    platform::clr::MethodHandle m_method;  // a method with
    // The instance each call runs on: the managed delegate, or the method's target (none for a
    // static method). Held as the Value the runtime takes so a call copies no GC handle.
    platform::clr::Value m_self;

    // The managed delegate's Invoke method and shape, found and checked once: its delegate type
    // never changes.
    mutable std::once_flag m_checked;
    mutable platform::clr::MethodHandle m_invoke;
    mutable std::string m_misfit;
};

}  // namespace IL
