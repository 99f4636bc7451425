#include "scripthost/ScriptBehaviourInvoker.h"

#include "platform/log/Log.h"
#include "scripthost/Helper.h"

namespace IL {

void ScriptBehaviourInvoker::Invoke(std::string r_method, float r_delay) {
    OnInitialize(std::move(r_method), r_delay, false, 0);
}

void ScriptBehaviourInvoker::InvokeRepeating(std::string r_method, float r_delay, float r_repeatRate) {
    OnInitialize(std::move(r_method), r_delay, true, r_repeatRate);
}

void ScriptBehaviourInvoker::OnInitialize(std::string r_method, float r_delay, bool r_repeat, float r_repeatRate) {
    m_method = std::move(r_method);
    m_repeat = r_repeat;
    m_repeatRate = m_repeatRateCur = r_repeatRate;
    // Written so that a delay that is not a number also becomes 0 (std::max would keep it).
    m_curDelay = r_delay > 0 ? r_delay : 0;
    m_mothodInfo = {};
    const platform::clr::ManagedRef* instance = m_typeInstance.TryObject();
    if (m_appDomain != nullptr && instance != nullptr) {
        const platform::clr::TypeHandle type = m_appDomain->TypeOf(*instance);
        m_mothodInfo = m_appDomain->FindMethod(type, m_method, 0);
        if (!m_mothodInfo) platform::log::Error(m_appDomain->FullName(type) + "找不到函数" + m_method);
    } else {
        platform::log::Error("找不到函数" + m_method);
    }
}

void ScriptBehaviourInvoker::Update(float r_delta) {
    if (disposed()) return;
    if (m_curDelay >= 0) {
        m_curDelay -= r_delta;
        if (m_curDelay <= 0) {
            m_curDelay = -1;
            Call();
            if (!m_repeat) m_enable = false;
        }
        return;
    }
    if (m_repeat && m_repeatRateCur > 0) {
        m_repeatRateCur -= r_delta;
        if (m_repeatRateCur <= 0) {
            m_repeatRateCur = m_repeatRate;
            Call();
        }
    }
}

void ScriptBehaviourInvoker::Call() { Helper::Invoke(m_mothodInfo, m_appDomain, m_typeInstance, {}); }

}  // namespace IL
