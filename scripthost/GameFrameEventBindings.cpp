// Call bindings of VORODE.GameFrameEvent. A managed callback is registered with the hub as a host
// action of its own; removing one must find "the same" callback again, which for managed code
// means Delegate.Equals (same target and method): `RemoveEvent(t, OnUpdate)` converts the method
// group into a new delegate object, so keying by the delegate object would never find it. The
// bindings therefore keep, per hub, each registration's delegate beside its host action and ask
// the managed side which registration equals the given delegate.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/events/GameFrameEvent.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptException.h"
#include "scripthost/SurfaceCallbacks.h"

namespace VORODE {
namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::Value;

struct Registration {
    int type;
    ManagedRef callback;
    core::Action action;
};

// The registrations of managed callbacks with the live hub, in registration order. A hub that is
// gone (quit or restart) took its lists with it; the rows of its registrations are dropped the
// next time the bindings meet the new hub. Main thread only, like the hub.
class Registrations {
public:
    std::vector<Registration>& Of(GameFrameEvent& r_hub) {
        if (m_hub.lock().get() != static_cast<platform::engine::Component*>(&r_hub)) {
            m_rows.clear();
            m_hub = r_hub.weak_from_this();
        }
        return m_rows;
    }

private:
    std::weak_ptr<platform::engine::Component> m_hub;
    std::vector<Registration> m_rows;
};

Registrations& Rows() {
    static Registrations rows;
    return rows;
}

bool SameCallback(Domain& r_domain, const ManagedRef& r_registered, const ManagedRef& r_given) {
    static const platform::clr::MethodHandle method =
        r_domain.FindMethod(r_domain.FindType("VORODE.GameFrameEvent"), "SameCallback", 2);
    const Value args[] = {Value(r_registered), Value(r_given)};
    auto same = r_domain.Invoke(method, Value(), args);
    if (!same) throw IL::ScriptException(same.error());
    const bool* answer = same.value().TryGet<bool>();
    return answer != nullptr && *answer;
}

GameFrameEvent::EventType TypeOf(std::int32_t r_type) { return static_cast<GameFrameEvent::EventType>(r_type); }

void Add(std::int32_t r_type, ManagedRef r_callback) {
    GameFrameEvent& hub = GameFrameEvent::instance();
    // No delegate is a none entry, which the hub drops when a raise reaches it.
    if (!r_callback) {
        hub.AddEvent(TypeOf(r_type), core::Action());
        return;
    }
    core::Action action(IL::SurfaceCallbacks::ActionOf(r_callback));
    Rows().Of(hub).push_back(Registration{r_type, std::move(r_callback), action});
    hub.AddEvent(TypeOf(r_type), std::move(action));
}

void Remove(std::int32_t r_type, ManagedRef r_callback) {
    GameFrameEvent& hub = GameFrameEvent::instance();
    if (!r_callback) {
        hub.RemoveEvent(TypeOf(r_type), core::Action());
        return;
    }
    std::vector<Registration>& rows = Rows().Of(hub);
    Domain& domain = IL::ClrController::appDomain();
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        if (row->type != r_type || !SameCallback(domain, row->callback, r_callback)) continue;
        core::Action action = std::move(row->action);
        rows.erase(row);
        hub.RemoveEvent(TypeOf(r_type), action);
        return;
    }
}

bool KeybackEnabled() { return GameFrameEvent::instance().enableKeybackEvent(); }

void EnableKeyback(bool r_enable) { GameFrameEvent::instance().SetEnableKeybackEvent(r_enable); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_add{"VORODE.GameFrameEvent::Add", BindInternalCall<&Add>()};
const InternalCallRow g_remove{"VORODE.GameFrameEvent::Remove", BindInternalCall<&Remove>()};
const InternalCallRow g_keybackEnabled{"VORODE.GameFrameEvent::KeybackEnabled", BindInternalCall<&KeybackEnabled>()};
const InternalCallRow g_enableKeyback{"VORODE.GameFrameEvent::EnableKeyback", BindInternalCall<&EnableKeyback>()};

}  // namespace
}  // namespace VORODE
