#include "adaptors/ScriptRoutine.h"

#include <memory>
#include <utility>
#include <vector>

#include "adaptors/RoutineAdapter.h"
#include "adaptors/ScriptBehaviourAdapter.h"
#include "platform/clr/Lease.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/HostSideObjects.h"
#include "scripthost/ScriptException.h"
#include "scripthost/ScriptFailure.h"

namespace IL {
namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::MethodHandle;
using platform::clr::TypeHandle;
using platform::clr::Value;
using RoutineId = platform::engine::Component::RoutineId;

// An enumerator the runtime runs itself: its interface members, dispatched by the runtime.
class RuntimeEnumerator final : public System::IEnumerator {
public:
    RuntimeEnumerator(Domain& r_domain, ManagedRef r_enumerator) : m_domain(r_domain), m_self(std::move(r_enumerator)) {
        TypeHandle face = r_domain.FindType("System.Collections.IEnumerator");
        m_moveNext = r_domain.FindMethod(face, "MoveNext", 0);
        m_current = r_domain.FindMethod(face, "get_Current", 0);
        m_reset = r_domain.FindMethod(face, "Reset", 0);
    }
    Value Current() override { return Call(m_current); }
    bool MoveNext() override {
        const Value moved = Call(m_moveNext);
        return moved.TryGet<bool>() != nullptr && *moved.TryGet<bool>();
    }
    void Reset() override { Call(m_reset); }

private:
    Value Call(MethodHandle r_method) {
        platform::clr::Lease lease(m_domain);
        auto result = lease.Invoke(r_method, m_self, {});
        if (!result) throw ScriptException(result.error());
        return std::move(result).value();
    }

    Domain& m_domain;
    Value m_self;
    MethodHandle m_moveNext, m_current, m_reset;
};

bool IsEnumerator(Domain& r_domain, const ManagedRef& r_object) {
    static const TypeHandle face = r_domain.FindType("System.Collections.IEnumerator");
    return r_domain.IsAssignableFrom(face, r_domain.TypeOf(r_object));
}

// How host code holds an enumerator: the routine adaptor's instance object for the game's own
// iterators, the runtime's dispatch for the class library's.
std::shared_ptr<System::IEnumerator> HostEnumerator(Domain& r_domain, const ManagedRef& r_enumerator) {
    const TypeHandle type = r_domain.TypeOf(r_enumerator);
    if (!ClrController::IsInterpreted(r_domain, type))
        return std::make_shared<RuntimeEnumerator>(r_domain, r_enumerator);
    core::Value host = HostSideObjects::Of(r_domain, r_enumerator);
    if (auto routine = std::dynamic_pointer_cast<RoutineAdapter::Adaptor>(host.TryHost<AdaptorObject>()))
        return routine;
    throw platform::clr::ManagedThrow::Argument(r_domain.FullName(type) + " is no enumerator a routine can run");
}

// One routine's state between frames: the enumerators it is inside (outermost first) and the
// routine it waits for.
class Driver {
public:
    Driver(Domain& r_domain, std::shared_ptr<System::IEnumerator> r_outer) : m_domain(r_domain) {
        m_stack.push_back(std::move(r_outer));
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // A routine that goes before its end (stopped, or its component destroyed) disposes the game's
    // iterators it is inside, innermost first, so their finally blocks run.
    ~Driver() {
        for (auto inner = m_stack.rbegin(); inner != m_stack.rend(); ++inner)
            if (auto routine = std::dynamic_pointer_cast<RoutineAdapter::Adaptor>(*inner))
                ScriptFailure::Contain([&] { routine->Dispose(); });
    }

    // True once the routine has ended.
    bool Step() {
        if (auto waited = m_waitHost.lock(); waited && waited->alive() && waited->IsRoutineRunning(m_waitFor))
            return false;
        m_waitHost.reset();
        try {
            while (!m_stack.empty()) {
                std::shared_ptr<System::IEnumerator> top = m_stack.back();
                if (!top->MoveNext()) {  // ended, or failed (logged): the routine it is in goes on
                    m_stack.pop_back();
                    continue;
                }
                if (Yielded(top->Current())) continue;
                return false;
            }
        } catch (...) {
            // Current, or starting a yielded enumerator, failed: that ends the routine.
            ScriptFailure::ReportCurrent();
        }
        return true;
    }

private:
    // True when the yielded object is an enumerator to run now.
    bool Yielded(const Value& r_yielded) {
        const ManagedRef* object = r_yielded.TryObject();
        if (object == nullptr || !*object) return false;
        TypeHandle type = m_domain.TypeOf(*object);
        if (m_domain.FullName(type) == "Engine.Coroutine") {
            Wait(*object, type);
            return false;
        }
        if (!IsEnumerator(m_domain, *object)) return false;
        m_stack.push_back(HostEnumerator(m_domain, *object));
        return true;
    }

    void Wait(const ManagedRef& r_coroutine, TypeHandle r_type) {
        auto read = [&](const char* r_getter) -> std::int64_t {
            platform::clr::Lease lease(m_domain);
            auto value = lease.Invoke(m_domain.FindMethod(r_type, r_getter, 0), Value(r_coroutine), {});
            if (!value) throw ScriptException(value.error());
            const std::int64_t* number = value.value().TryGet<std::int64_t>();
            return number != nullptr ? *number : 0;
        };
        m_waitFor = read("get_routine");
        m_waitHost = HostHandles::Get<ScriptBehaviourAdapter::Adaptor>(read("get_component"));
    }

    Domain& m_domain;
    std::vector<std::shared_ptr<System::IEnumerator>> m_stack;
    std::weak_ptr<platform::engine::Component> m_waitHost;
    RoutineId m_waitFor = 0;
};

}  // namespace

RoutineId ScriptRoutine::Start(platform::engine::Component& r_host, const ManagedRef& r_enumerator) {
    if (!r_enumerator) throw platform::clr::ManagedThrow::Argument("StartCoroutine needs a routine");
    Domain& domain = ClrController::appDomain();
    auto driver = std::make_shared<Driver>(domain, HostEnumerator(domain, r_enumerator));
    return r_host.StartRoutine([driver] { return driver->Step(); });
}

}  // namespace IL
