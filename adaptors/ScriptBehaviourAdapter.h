#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clr/Domain.h"
#include "platform/engine/Component.h"
#include "scripthost/AdaptorBinding.h"

namespace IL {

class ScriptBehaviourInvoker;

// The cross-binding adaptor for the engine's script-component base (Engine.ScriptBehaviour): an
// interpreted class deriving it lives on a scene object as an Adaptor, a real engine component
// that forwards every engine message to the interpreted method of the message's name.
class ScriptBehaviourAdapter final : public AdaptorBinding {
public:
    // The messages, in lookup order; each is looked up by its name with its parameter count.
    enum class MethodType : std::int32_t {
        Awake = 0,
        Start = 1,
        Update = 2,
        OnDestroy = 3,
        FixedUpdate = 4,
        LateUpdate = 5,
        OnGUI = 6,
        OnApplicationPause = 7,
        OnApplicationFocus = 8,
        OnApplicationQuit = 9,
        OnCollisionEnter = 10,
        OnCollisionStay = 11,
        OnCollisionExit = 12,
        OnCollisionEnter2D = 13,
        OnCollisionStay2D = 14,
        OnCollisionExit2D = 15,
        OnTriggerEnter = 16,
        OnTriggerStay = 17,
        OnTriggerExit = 18,
        OnTriggerEnter2D = 19,
        OnTriggerStay2D = 20,
        OnTriggerExit2D = 21,
        OnEnable = 22,
        OnDisable = 23,
    };
    static constexpr int kMethodTypes = 24;
    static std::string_view MethodName(MethodType r_kind);
    static int ParameterCount(MethodType r_kind);

    // The host component of one interpreted script component. Made empty by the engine (the add
    // path) or bound at once, outside any scene object (CreateCLRInstance, and the constructor of
    // a component made with new, which holds its instance weakly); until OnInitialize
    // gives it its instance, the creation messages it cannot pass on ("Awake", "Start",
    // "OnEnable", "OnDisable") wait in arrival order for OnInitialize() to replay them. Once the
    // component is destroyed, it forwards nothing and its timers are gone. Main thread only.
    class Adaptor : public platform::engine::Component, public AdaptorObject {
    public:
        Adaptor();
        ~Adaptor() override;

        // Stores the domain and the instance and looks the 24 messages up once. A component
        // takes one instance for its life: a second call, and a call without an instance, throw
        // before anything is stored.
        void OnInitialize(platform::clr::Domain& r_domain, platform::clr::ManagedRef r_instance);
        // Replays the messages that waited for the instance.
        void OnInitialize();

        // Gives the component up before it was fully made: the waiting messages are dropped and
        // nothing is forwarded from now on, as after destruction.
        void Abandon();

        bool initialised() const { return m_loaded; }
        bool disposedComponent() const { return m_disposed; }

        // None when disposed and when the class has no such message; else the guarded call's result.
        platform::clr::Value InvokeMethod(MethodType r_kind, std::span<const platform::clr::Value> r_params);
        // True when a method was there to call (also when the call failed); false when disposed or missing.
        bool InvokeMethod(MethodType r_kind, std::span<const platform::clr::Value> r_params,
                          platform::clr::Value& r_result);

        // Engine messages: LateUpdate after every Update of the frame, OnApplicationQuit once at
        // the quit.
        void LateUpdate() override;
        void OnApplicationQuit() override;
        // The messages our engine has no hook for; whoever raises them calls these.
        void OnGUI();
        void OnApplicationPause(bool r_paused);
        void OnApplicationFocus(bool r_focused);
        // One of the twelve collision and trigger kinds, with its collision data or collider.
        void OnPhysicsMessage(MethodType r_kind, const platform::clr::Value& r_data);

        // Timed calls of the instance's parameterless methods by name (seconds).
        void Invoke(std::string r_methodName, float r_time);
        void InvokeRepeating(std::string r_methodName, float r_time, float r_repeatRate);
        bool IsInvoking(std::string_view r_methodName) const;
        bool IsInvoking() const;
        void CancelInvoke();
        // Cancels the oldest timer of that name (enabled or not), and no other.
        void CancelInvoke(std::string_view r_methodName);
        // The timer pass, run right after the instance's "Update".
        void UpdateInvoke();
        std::size_t invokerCount() const { return m_invokers.size(); }

    protected:
        void Awake() override;
        void OnEnable() override;
        void Start() override;
        void Update() override;
        void FixedUpdate() override;
        void OnDisable() override;
        void OnDestroy() override;

    private:
        platform::clr::MethodHandle GetMethod(MethodType r_methodType, int r_paramCount) const;
        void LoadMethods();
        void RunMethodsWillRun();
        // A creation message: forwarded, or kept for the replay while there is no instance.
        void Creation(MethodType r_kind);
        void WithFlag(MethodType r_kind, bool r_flag);
        // A timer for this component's instance, appended to the list; none once disposed.
        std::shared_ptr<ScriptBehaviourInvoker> NewInvoker();
        void Clear();

        std::array<platform::clr::MethodHandle, kMethodTypes> m_methods{};
        bool m_loaded = false;
        std::deque<MethodType> m_methodsWillRun;
        std::vector<std::shared_ptr<ScriptBehaviourInvoker>> m_invokers;
        platform::clr::Value m_self;  // m_instance as a call's instance, made once
        std::array<platform::clr::Value, 1> m_args1;
        bool m_disposed = false;
    };

    static std::string Name() { return "IL.ScriptBehaviourAdapter"; }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Of<platform::engine::Component>("Engine.ScriptBehaviour");
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
    HostType AdaptorType() const override { return HostType::Of<Adaptor>(Name() + "+Adaptor"); }
    // A component of no scene object: it is initialised and gets no engine messages.
    std::shared_ptr<AdaptorObject> CreateCLRInstance(platform::clr::Domain& r_domain,
                                                     const platform::clr::ManagedRef& r_instance) const override;
};

}  // namespace IL
