#include "scripthost/delegates/DelegateInvoker.h"

#include "platform/clr/Domain.h"
#include "platform/clr/Lease.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/AdaptorRegistry.h"

namespace IL {
namespace {

using platform::clr::Domain;
using platform::clr::TypeHandle;

// Whether a host value of r_word can be passed where the managed side declares r_parameter.
bool ParameterFits(const Domain& r_domain, TypeHandle r_parameter, const DelegateSignature::Type& r_word) {
    if (AdaptorRegistry::Normalised(r_domain.FullName(r_parameter)) == r_word.managed) return true;
    TypeHandle word = r_domain.FindType(r_word.managed);
    return !word || r_domain.IsAssignableFrom(r_parameter, word);
}

// Whether a managed result of r_result can be taken as r_word by host code.
bool ResultFits(const Domain& r_domain, TypeHandle r_result, const DelegateSignature::Type& r_word) {
    if (AdaptorRegistry::Normalised(r_domain.FullName(r_result)) == r_word.managed) return true;
    TypeHandle word = r_domain.FindType(r_word.managed);
    return !word || r_domain.IsAssignableFrom(word, r_result);
}

}  // namespace

std::string DelegateInvoker::Misfit(const Domain& r_domain, platform::clr::MethodHandle r_method,
                                    const DelegateSignature& r_signature) {
    if (!r_method) return "no method";
    const platform::clr::MethodInfo& method = r_domain.Describe(r_method);
    std::string what = r_domain.FullName(method.declaringType) + "." + method.name;
    if (method.ParameterCount() != static_cast<int>(r_signature.parameters.size()))
        return what + " takes " + std::to_string(method.ParameterCount()) + " parameters, " + r_signature.Text() + " " +
               std::to_string(r_signature.parameters.size());
    for (std::size_t i = 0; i < r_signature.parameters.size(); ++i)
        if (!ParameterFits(r_domain, method.parameterTypes[i], r_signature.parameters[i]))
            return what + " parameter " + std::to_string(i + 1) + " is " + r_domain.FullName(method.parameterTypes[i]) +
                   ", not " + r_signature.parameters[i].word;
    if (!r_signature.result) {
        if (!method.ReturnsVoid()) return what + " has a result, " + r_signature.Text() + " none";
    } else if (method.ReturnsVoid()) {
        return what + " has no result, " + r_signature.Text() + " has one";
    } else if (!ResultFits(r_domain, method.returnType, *r_signature.result)) {
        return what + " returns " + r_domain.FullName(method.returnType) + ", not " + r_signature.result->word;
    }
    return {};
}

std::shared_ptr<const DelegateInvoker> DelegateInvoker::OfDelegate(Domain& r_domain,
                                                                   platform::clr::ManagedRef r_delegate,
                                                                   DelegateSignature r_signature) {
    std::shared_ptr<DelegateInvoker> invoker(new DelegateInvoker(r_domain, std::move(r_signature)));
    invoker->m_delegate = std::move(r_delegate);
    if (invoker->m_delegate) invoker->m_self = platform::clr::Value(invoker->m_delegate);
    return invoker;
}

platform::clr::Outcome<std::shared_ptr<const DelegateInvoker>> DelegateInvoker::OfMethod(
    Domain& r_domain, platform::clr::MethodHandle r_method, platform::clr::Value r_target,
    DelegateSignature r_signature) {
    if (std::string misfit = Misfit(r_domain, r_method, r_signature); !misfit.empty())
        return platform::clr::ManagedError{"System.ArgumentException", misfit, {}, {}};
    const platform::clr::MethodInfo& method = r_domain.Describe(r_method);
    if (!method.isStatic && r_target.IsNone())
        return platform::clr::ManagedError{
            "System.NullReferenceException", "a delegate of " + method.name + " needs a target", {}, {}};
    std::shared_ptr<DelegateInvoker> invoker(new DelegateInvoker(r_domain, std::move(r_signature)));
    invoker->m_method = r_method;
    if (!method.isStatic) invoker->m_self = std::move(r_target);
    return std::shared_ptr<const DelegateInvoker>(std::move(invoker));
}

void DelegateInvoker::CheckDelegate() const {
    TypeHandle type = m_domain.TypeOf(m_delegate);
    m_invoke = m_domain.DelegateInvokeMethod(type);
    if (!m_invoke)
        m_misfit = m_domain.FullName(type) + " is not a delegate";
    else if (std::string misfit = Misfit(m_domain, m_invoke, m_signature); !misfit.empty())
        m_misfit = m_domain.FullName(type) + " is no " + m_signature.Text() + ": " + misfit;
}

platform::clr::Value DelegateInvoker::Invoke(std::span<const platform::clr::Value> r_args) const {
    platform::clr::MethodHandle method = m_method;
    if (!method) {
        if (!m_delegate)
            throw platform::clr::ManagedThrow::NullReference("the delegate behind " + m_signature.Text() + " is none");
        std::call_once(m_checked, [this] {
            platform::clr::ThreadAttachment attachment(m_domain);  // the type checks may initialise classes
            CheckDelegate();
        });
        if (!m_misfit.empty()) throw platform::clr::ManagedThrow::InvalidCast(m_misfit);
        method = m_invoke;
    }
    platform::clr::Lease lease(m_domain);
    platform::clr::Outcome<platform::clr::Value> result = lease.Invoke(method, m_self, r_args);
    if (!result) throw platform::clr::ManagedThrow(result.error());
    return m_signature.result ? std::move(result).value() : platform::clr::Value();
}

}  // namespace IL
