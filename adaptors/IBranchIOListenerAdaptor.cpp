#include "adaptors/IBranchIOListenerAdaptor.h"

#include <span>

#include "platform/clr/ManagedThrow.h"
#include "scripthost/Helper.h"
#include "scripthost/ScriptException.h"

namespace IL {
namespace {

using platform::clr::Value;

void Call(platform::clr::Domain& r_domain, platform::clr::MethodHandle r_method,
          const platform::clr::ManagedRef& r_self, std::span<const Value> r_args) {
    platform::clr::Outcome<Value> outcome = r_domain.Invoke(r_method, Value(r_self), r_args);
    if (!outcome) throw ScriptException(outcome.error());
}

}  // namespace

IBranchIOListenerAdaptor::Adaptor::Adaptor(platform::clr::Domain& r_appDomain, platform::clr::ManagedRef r_instance)
    : AdaptorObject(r_appDomain, std::move(r_instance)) {
    const platform::clr::TypeHandle type = r_appDomain.TypeOf(m_instance);
    const platform::clr::TypeHandle listener = r_appDomain.FindType("GAME.BranchIO+Listener");
    m_methodOnInitFinished = Helper::FindInterfaceMethod(r_appDomain, type, listener, "OnInitFinished", 1);
    m_methodOnCreateUrlComplete = Helper::FindInterfaceMethod(r_appDomain, type, listener, "OnCreateUrlComplete", 3);
    const char* missing = !m_methodOnInitFinished        ? "OnInitFinished"
                          : !m_methodOnCreateUrlComplete ? "OnCreateUrlComplete"
                                                         : nullptr;
    if (missing != nullptr)
        throw platform::clr::ManagedThrow("System.NotImplementedException",
                                          r_appDomain.FullName(type) + "没有实现函数" + missing);
}

void IBranchIOListenerAdaptor::Adaptor::OnInitFinished(const std::optional<std::string>& r_params) {
    const Value args[] = {r_params ? Value(*r_params) : Value()};
    Call(*m_appdomain, m_methodOnInitFinished, m_instance, args);
}

void IBranchIOListenerAdaptor::Adaptor::OnCreateUrlComplete(const std::string& r_url, const std::string& r_error,
                                                            std::int32_t r_error_code) {
    const Value args[] = {Value(r_url), Value(r_error), Value(r_error_code)};
    Call(*m_appdomain, m_methodOnCreateUrlComplete, m_instance, args);
}

}  // namespace IL
