#pragma once

#include <string>

#include "platform/clr/Domain.h"
#include "scripthost/Disposable.h"

namespace IL {

// One timed call of an interpreted script component: a parameterless method of the component's
// class, called by name once after a delay or again every period. The component advances its
// timers once per frame with the frame's duration; a timer only counts, it never sleeps.
//
// The first call comes in the Update whose subtraction takes the delay to 0 or below (a delay of 0
// or less, or not a number, calls in the first Update). A repeating timer then counts its period
// down from the frame after, restarting at the full period on each call: what a frame overshoots
// is not carried over, so a period shorter than a frame gives at most one call per frame, and a
// period of 0 or less never repeats. Main thread only.
class ScriptBehaviourInvoker final : public Disposable {
public:
    ScriptBehaviourInvoker() = default;

    platform::clr::Domain* appDomain() const { return m_appDomain; }
    void SetAppDomain(platform::clr::Domain* r_domain) { m_appDomain = r_domain; }
    const platform::clr::Value& typeInstance() const { return m_typeInstance; }
    void SetTypeInstance(platform::clr::Value r_instance) { m_typeInstance = std::move(r_instance); }
    bool enable() const { return m_enable; }
    void SetEnable(bool r_enable) { m_enable = r_enable; }
    const std::string& method() const { return m_method; }

    // Set appDomain and typeInstance first. A method the class lacks is reported once here (the
    // class's full name, "找不到函数", the name); the timer stays live and each due call then fails
    // in Helper::Invoke, which reports it again.
    void Invoke(std::string r_method, float r_delay);
    void InvokeRepeating(std::string r_method, float r_delay, float r_repeatRate);

    // Advances the timer by r_delta seconds and makes the call that falls due; nothing once disposed.
    void Update(float r_delta);

protected:
    void OnDispose() override { m_enable = false; }

private:
    void OnInitialize(std::string r_method, float r_delay, bool r_repeat, float r_repeatRate);
    void Call();

    std::string m_method;
    bool m_repeat = false;
    float m_repeatRate = 0;
    float m_repeatRateCur = 0;
    float m_curDelay = 0;
    platform::clr::MethodHandle m_mothodInfo;
    platform::clr::Domain* m_appDomain = nullptr;
    platform::clr::Value m_typeInstance;
    bool m_enable = true;
};

}  // namespace IL
