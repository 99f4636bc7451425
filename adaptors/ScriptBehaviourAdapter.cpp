/*
 * Lets an interpreted script class live as an engine component: engine messages become calls on
 * the script instance, and timed calls are kept and stepped per component. Binding stores the
 * instance and copies the method table cached for its class; from then on a message is a table
 * lookup followed by a guarded call. Creation messages that come before the instance are queued,
 * so the two-argument OnInitialize must run before the one that replays them. Update steps the
 * timers after the script's own method. Destroying or abandoning the component sets one flag that
 * stops further calls and timers.
 */
#include "adaptors/ScriptBehaviourAdapter.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/clr/ManagedThrow.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/Helper.h"
#include "scripthost/ScriptBehaviourInvoker.h"

namespace IL {
namespace {

using MethodType = ScriptBehaviourAdapter::MethodType;

// A row's position is its MethodType value, so rows and enum must change together:
// OnApplicationPause is 7 and has to stay the eighth row, or its handle would be stored under
// another message.
struct Message {
    std::string_view name;
    int parameters;
};

// By MethodType value.
constexpr std::array<Message, ScriptBehaviourAdapter::kMethodTypes> kMessages{{
    {"Awake", 0},
    {"Start", 0},
    {"Update", 0},
    {"OnDestroy", 0},
    {"FixedUpdate", 0},
    {"LateUpdate", 0},
    {"OnGUI", 0},
    {"OnApplicationPause", 1},
    {"OnApplicationFocus", 1},
    {"OnApplicationQuit", 0},
    {"OnCollisionEnter", 1},
    {"OnCollisionStay", 1},
    {"OnCollisionExit", 1},
    {"OnCollisionEnter2D", 1},
    {"OnCollisionStay2D", 1},
    {"OnCollisionExit2D", 1},
    {"OnTriggerEnter", 1},
    {"OnTriggerStay", 1},
    {"OnTriggerExit", 1},
    {"OnTriggerEnter2D", 1},
    {"OnTriggerStay2D", 1},
    {"OnTriggerExit2D", 1},
    {"OnEnable", 0},
    {"OnDisable", 0},
}};

constexpr std::size_t Index(MethodType r_kind) { return static_cast<std::size_t>(r_kind); }

using MethodTable = std::array<platform::clr::MethodHandle, ScriptBehaviourAdapter::kMethodTypes>;

// The 24 lookups depend on the class alone: a screen that adds many components of one class looks
// them up once. Kept per domain era (a new domain's handles mean other methods). Components may be
// made off the main thread (an instance first crossing into host code there), hence the lock.
class MethodTables {
public:
    // Runs r_load under the lock, and only for a class with no table yet. The table is returned by
    // copy, so a component keeps its handles when a later era clears the map.
    template <class Load>
    MethodTable Of(const platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type, Load&& r_load) {
        std::scoped_lock lock(m_mutex);
        // The address alone is not enough, as a new domain may be allocated where an old one
        // stood; the era tells them apart.
        if (m_domain != &r_domain || m_era != ClrController::Era()) {
            m_tables.clear();
            m_domain = &r_domain;
            m_era = ClrController::Era();
        }
        auto found = m_tables.find(r_type);
        if (found == m_tables.end()) found = m_tables.emplace(r_type, r_load()).first;
        return found->second;
    }

private:
    std::mutex m_mutex;
    // Null matches no domain, so the first call to Of sets both the domain and the era.
    const platform::clr::Domain* m_domain = nullptr;
    std::uint32_t m_era = 0;
    std::unordered_map<platform::clr::TypeHandle, MethodTable> m_tables;
};

MethodTables& Tables() {
    static MethodTables* tables = new MethodTables();  // never destroyed: components may outlive statics
    return *tables;
}

// These four take no arguments, which is why the replay can pass an empty list.
bool IsCreationMessage(MethodType r_kind) {
    return r_kind == MethodType::Awake || r_kind == MethodType::Start || r_kind == MethodType::OnEnable ||
           r_kind == MethodType::OnDisable;
}

}  // namespace

// The checked at() throws std::out_of_range for a value outside the table; a negative one becomes
// a huge index and is refused too.
std::string_view ScriptBehaviourAdapter::MethodName(MethodType r_kind) { return kMessages.at(Index(r_kind)).name; }

int ScriptBehaviourAdapter::ParameterCount(MethodType r_kind) { return kMessages.at(Index(r_kind)).parameters; }

// Needs no replay: the adaptor is new, so no message can be waiting in it.
std::shared_ptr<AdaptorObject> ScriptBehaviourAdapter::CreateCLRInstance(
    platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_instance) const {
    auto adaptor = std::make_shared<Adaptor>();
    adaptor->OnInitialize(r_domain, r_instance);
    return adaptor;
}

ScriptBehaviourAdapter::Adaptor::Adaptor() = default;
ScriptBehaviourAdapter::Adaptor::~Adaptor() = default;

void ScriptBehaviourAdapter::Adaptor::OnInitialize(platform::clr::Domain& r_domain,
                                                   platform::clr::ManagedRef r_instance) {
    // Refused before anything is stored: a second instance would run under the first one's
    // method table, and the first instance's timers would call into the second.
    if (m_loaded) throw platform::clr::ManagedThrow::Argument("the script component already has its instance");
    if (!r_instance)
        throw platform::clr::ManagedThrow::NullReference("Object reference not set to an instance of an object");
    // Domain and instance are stored before LoadMethods, which reads the class from them.
    m_appdomain = &r_domain;
    m_instance = std::move(r_instance);
    m_self = platform::clr::Value(m_instance);
    LoadMethods();
}

// Call it after the two-argument overload. Before that m_loaded is false, and each waiting message
// would be taken off the queue without reaching the script.
void ScriptBehaviourAdapter::Adaptor::OnInitialize() { RunMethodsWillRun(); }

// The parameter count is part of the lookup: an OnApplicationPause declared without its flag does
// not match, since its row asks for one parameter.
platform::clr::MethodHandle ScriptBehaviourAdapter::Adaptor::GetMethod(MethodType r_methodType,
                                                                       int r_paramCount) const {
    return m_appdomain->FindMethod(m_appdomain->TypeOf(m_instance), MethodName(r_methodType), r_paramCount);
}

void ScriptBehaviourAdapter::Adaptor::LoadMethods() {
    m_methods = Tables().Of(*m_appdomain, m_appdomain->TypeOf(m_instance), [this] {
        // An entry left empty marks a message the class does not declare; InvokeMethod answers
        // false for it.
        MethodTable table{};
        for (std::size_t kind = 0; kind < kMessages.size(); ++kind)
            table[kind] = GetMethod(static_cast<MethodType>(kind), kMessages[kind].parameters);
        return table;
    });
    // Set last, so that InvokeMethod refuses calls until the table is filled.
    m_loaded = true;
}

platform::clr::Value ScriptBehaviourAdapter::Adaptor::InvokeMethod(MethodType r_kind,
                                                                   std::span<const platform::clr::Value> r_params) {
    platform::clr::Value result;
    InvokeMethod(r_kind, r_params, result);
    return result;
}

bool ScriptBehaviourAdapter::Adaptor::InvokeMethod(MethodType r_kind, std::span<const platform::clr::Value> r_params,
                                                   platform::clr::Value& r_result) {
    // Cleared first, so a refused call leaves no earlier result with the caller.
    r_result = {};
    if (m_disposed || !m_loaded) return false;
    const platform::clr::MethodHandle method = m_methods[Index(r_kind)];
    if (!method) return false;
    r_result = Helper::Invoke(method, m_appdomain, m_self, r_params);
    return true;
}

void ScriptBehaviourAdapter::Adaptor::RunMethodsWillRun() {
    while (!m_methodsWillRun.empty()) {
        const MethodType kind = m_methodsWillRun.front();
        // Removed before the call, so a script method that leads back here does not get the same
        // message twice.
        m_methodsWillRun.pop_front();
        if (IsCreationMessage(kind)) InvokeMethod(kind, {});
    }
}

// Example: Awake and OnEnable arrive with no instance and are queued in that order; after binding,
// the replay calls Awake, then OnEnable. A Start arriving later goes straight to the script.
void ScriptBehaviourAdapter::Adaptor::Creation(MethodType r_kind) {
    platform::clr::Value result;
    // Only a component still waiting for its instance keeps a message: once it has one, a
    // message its class does not declare is one nobody will ever take.
    if (!InvokeMethod(r_kind, {}, result) && !m_loaded && !m_disposed) m_methodsWillRun.push_back(r_kind);
}

void ScriptBehaviourAdapter::Adaptor::Awake() { Creation(MethodType::Awake); }
void ScriptBehaviourAdapter::Adaptor::Start() { Creation(MethodType::Start); }
void ScriptBehaviourAdapter::Adaptor::OnEnable() { Creation(MethodType::OnEnable); }
void ScriptBehaviourAdapter::Adaptor::OnDisable() { Creation(MethodType::OnDisable); }

// Timers step after the script's method, so one started inside Update already advances by this
// frame's delta.
void ScriptBehaviourAdapter::Adaptor::Update() {
    InvokeMethod(MethodType::Update, {});
    UpdateInvoke();
}

void ScriptBehaviourAdapter::Adaptor::FixedUpdate() { InvokeMethod(MethodType::FixedUpdate, {}); }
void ScriptBehaviourAdapter::Adaptor::LateUpdate() { InvokeMethod(MethodType::LateUpdate, {}); }
void ScriptBehaviourAdapter::Adaptor::OnGUI() { InvokeMethod(MethodType::OnGUI, {}); }
void ScriptBehaviourAdapter::Adaptor::OnApplicationQuit() { InvokeMethod(MethodType::OnApplicationQuit, {}); }
void ScriptBehaviourAdapter::Adaptor::OnApplicationPause(bool r_paused) {
    WithFlag(MethodType::OnApplicationPause, r_paused);
}
void ScriptBehaviourAdapter::Adaptor::OnApplicationFocus(bool r_focused) {
    WithFlag(MethodType::OnApplicationFocus, r_focused);
}

// Reuses the component's one-element argument array rather than building one for each message.
void ScriptBehaviourAdapter::Adaptor::WithFlag(MethodType r_kind, bool r_flag) {
    m_args1[0] = platform::clr::Value(r_flag);
    InvokeMethod(r_kind, m_args1);
}

void ScriptBehaviourAdapter::Adaptor::OnPhysicsMessage(MethodType r_kind, const platform::clr::Value& r_data) {
    // Relies on the enum keeping these kinds together, 10 to 21 inclusive: OnApplicationQuit (9)
    // and OnEnable (22) are both refused.
    if (Index(r_kind) < Index(MethodType::OnCollisionEnter) || Index(r_kind) > Index(MethodType::OnTriggerExit2D))
        throw std::invalid_argument("not a collision or trigger message: " + std::string(MethodName(r_kind)));
    m_args1[0] = r_data;
    InvokeMethod(r_kind, m_args1);
    m_args1[0] = {};  // the data is the engine's; the component does not keep it
}

void ScriptBehaviourAdapter::Adaptor::OnDestroy() {
    // Anything still waiting goes first, so a bound script sees its creation messages before
    // OnDestroy. Without an instance they are simply dropped.
    RunMethodsWillRun();
    InvokeMethod(MethodType::OnDestroy, {});
    // Set only after the script's OnDestroy, which InvokeMethod would otherwise refuse, and before
    // Clear, so that no timer can be added while the list is emptied. Timers the script started in
    // OnDestroy go with the rest.
    m_disposed = true;
    Clear();
}

// Unlike OnDestroy, this calls no script method: the queue is emptied, not replayed.
void ScriptBehaviourAdapter::Adaptor::Abandon() {
    m_methodsWillRun.clear();
    m_disposed = true;
    Clear();
}

void ScriptBehaviourAdapter::Adaptor::Clear() {
    for (const auto& invoker : m_invokers) invoker->Dispose();
    m_invokers.clear();
    // Both references to the instance are dropped, as m_self was made from m_instance and would
    // still refer to it.
    m_self = {};
    m_instance.Reset();
}

void ScriptBehaviourAdapter::Adaptor::Invoke(std::string r_methodName, float r_time) {
    // Once the component is disposed there is no timer, and the request is silently ignored.
    if (std::shared_ptr<ScriptBehaviourInvoker> invoker = NewInvoker())
        invoker->Invoke(std::move(r_methodName), r_time);
}

void ScriptBehaviourAdapter::Adaptor::InvokeRepeating(std::string r_methodName, float r_time, float r_repeatRate) {
    if (std::shared_ptr<ScriptBehaviourInvoker> invoker = NewInvoker())
        invoker->InvokeRepeating(std::move(r_methodName), r_time, r_repeatRate);
}

std::shared_ptr<ScriptBehaviourInvoker> ScriptBehaviourAdapter::Adaptor::NewInvoker() {
    if (m_disposed) return nullptr;
    auto invoker = std::make_shared<ScriptBehaviourInvoker>();
    invoker->SetTypeInstance(m_self);
    invoker->SetAppDomain(m_appdomain);
    // The list shares ownership, so the timer outlives the caller's pointer. Appending keeps the
    // list oldest first, which CancelInvoke by name depends on.
    m_invokers.push_back(invoker);
    return invoker;
}

bool ScriptBehaviourAdapter::Adaptor::IsInvoking(std::string_view r_methodName) const {
    if (m_disposed) return false;
    return std::any_of(m_invokers.begin(), m_invokers.end(), [&](const auto& r_invoker) {
        // A cancelled timer stays listed until the next pass, so being in the list does not mean
        // it is still due.
        return r_invoker->enable() && r_invoker->method() == r_methodName;
    });
}

bool ScriptBehaviourAdapter::Adaptor::IsInvoking() const {
    if (m_disposed) return false;
    return std::any_of(m_invokers.begin(), m_invokers.end(), [](const auto& r_invoker) { return r_invoker->enable(); });
}

void ScriptBehaviourAdapter::Adaptor::CancelInvoke() {
    if (m_disposed) return;
    // Only switched off, not erased: a timer's own method may call this while UpdateInvoke is
    // walking the list. The pass removes them, and invokerCount includes them until then.
    for (const auto& invoker : m_invokers) invoker->SetEnable(false);
}

void ScriptBehaviourAdapter::Adaptor::CancelInvoke(std::string_view r_methodName) {
    if (m_disposed) return;
    // Only the oldest timer of the name, enabled or not: a second timer of that name goes on.
    for (const auto& invoker : m_invokers) {
        if (invoker->method() == r_methodName) {
            invoker->SetEnable(false);
            return;
        }
    }
}

void ScriptBehaviourAdapter::Adaptor::UpdateInvoke() {
    if (m_disposed) return;
    const platform::engine::Player* player = platform::engine::Player::Current();
    // With no player the delta is zero: enabled timers are stepped by no time, and cancelled ones
    // are still removed.
    const float delta = player != nullptr ? player->deltaTime() : 0.0f;
    // Backwards by index: removals never skip a timer, and timers a called method appends land
    // past the start and first advance in the next pass.
    for (std::size_t i = m_invokers.size(); i-- > 0;) {
        if (i >= m_invokers.size()) continue;
        // Held here: a called method may destroy the component, which empties the list.
        std::shared_ptr<ScriptBehaviourInvoker> invoker = m_invokers[i];
        // A timer cancelled since the last pass skips its step and goes straight to removal.
        if (invoker->enable()) {
            invoker->Update(delta);
            // Clear has already disposed the timers and emptied the list, so the erase below would
            // have nothing valid to point at.
            if (m_disposed) return;
            if (invoker->enable()) continue;
        }
        invoker->Dispose();
        // Only timers behind this one move. With three timers, erasing index 1 shifts the one at
        // 2, which has had its turn, and index 0 is still to come.
        m_invokers.erase(m_invokers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace IL
