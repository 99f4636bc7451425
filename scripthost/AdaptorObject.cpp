#include "scripthost/AdaptorObject.h"

#include "platform/clr/Domain.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptException.h"

namespace IL {

std::string AdaptorObject::ToString() const {
    if (m_appdomain == nullptr || !m_instance) return {};
    platform::clr::Domain& domain = *m_appdomain;
    const platform::clr::TypeHandle type = domain.TypeOf(m_instance);
    // The nearest ToString up the class chain is what a virtual call of object.ToString runs.
    const platform::clr::MethodHandle method = domain.FindMethod(type, "ToString", 0);
    if (method && !domain.Describe(method).isStatic &&
        ClrController::IsInterpreted(domain, domain.Describe(method).declaringType)) {
        platform::clr::Outcome<platform::clr::Value> text = domain.Invoke(method, platform::clr::Value(m_instance), {});
        if (!text) throw ScriptException(text.error());
        if (text.value().TryText()) return *text.value().TryText();
    }
    return domain.FullName(type);
}

}  // namespace IL
