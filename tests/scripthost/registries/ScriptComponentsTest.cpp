// Interpreted script components on the in-memory domain: the host component's message order and
// replay, its timers, and the component lookups and generic component calls by interpreted class,
// driven by the test player's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "adaptors/ScriptBehaviourAdapter.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "listeners/AScriptBehaviourListener.h"
#include "listeners/IScriptBehaviourListenerHelper.h"
#include "platform/clr/FakeDomain.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/ComponentAdaptorGetter.h"
#include "scripthost/EngineComponentCalls.h"
#include "scripthost/Helper.h"
#include "scripthost/HostSideObjects.h"
#include "scripthost/LoadRegistrations.h"
#include "scripthost/ScriptBehaviourInvoker.h"
#include "scripthost/ScriptRegistries.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/NamedListener.h"

namespace {

using IL::EngineComponentCalls;
using IL::ScriptBehaviourAdapter;
using platform::clr::FakeCall;
using platform::clr::FakeDomain;
using platform::clr::ManagedRef;
using platform::clr::ManagedThrow;
using platform::clr::MethodHandle;
using platform::clr::TypeHandle;
using platform::clr::TypeKind;
using platform::clr::Value;
using platform::engine::SceneObject;
using platform::log::Level;
using Adaptor = ScriptBehaviourAdapter::Adaptor;
using Scope = IL::ComponentSearch::Scope;

class ScriptComponents : public testsupport::EngineTest {
protected:
    FakeDomain fake;
    platform::clr::AssemblyHandle game = fake.DefineAssembly("DllGameMain", "GameMain.cs");
    TypeHandle boolean = fake.FindType("System.Boolean");
    TypeHandle scriptBase = fake.DefineType({}, "Engine.ScriptBehaviour");
    TypeHandle listenerInterface = fake.DefineType({}, "GAME.IScriptBehaviourListener", TypeKind::Interface);
    TypeHandle hostThing = fake.DefineType({}, "Engine.Transform");
    // A script component class, one deriving it, one without a parameterless constructor, one
    // whose constructor throws, a listener class and a plain class.
    TypeHandle comp = fake.DefineType(game, "GAME.Comp", TypeKind::Class, scriptBase);
    TypeHandle derived = fake.DefineType(game, "GAME.DerivedComp", TypeKind::Class, comp);
    TypeHandle noDefault = fake.DefineType(game, "GAME.NoDefault", TypeKind::Class, scriptBase);
    TypeHandle throwing = fake.DefineType(game, "GAME.Throwing", TypeKind::Class, scriptBase);
    TypeHandle listenerClass = fake.DefineType(game, "Game.UiListener", TypeKind::Class, {}, {listenerInterface});
    TypeHandle otherListener = fake.DefineType(game, "Game.OtherListener", TypeKind::Class, {}, {listenerInterface});
    TypeHandle plain = fake.DefineType(game, "GAME.Plain");
    std::vector<std::string> calls;

    MethodHandle Record(TypeHandle r_type, std::string r_name, int r_parameters = 0) {
        std::vector<TypeHandle> parameters(static_cast<std::size_t>(r_parameters), boolean);
        return fake.DefineMethod(
            r_type, {.name = r_name, .parameters = parameters, .body = [this, r_name](const FakeCall& r_call) {
                         std::string line = r_name;
                         if (!r_call.args.empty()) line += *r_call.args[0].TryGet<bool>() ? "(true)" : "(false)";
                         calls.push_back(line);
                         return Value();
                     }});
    }

    ScriptComponents() {
        fake.DefineConstructor(comp, {}, [](const FakeCall& r_call) {
            r_call.SetField("x", Value(5));
            return Value();
        });
        fake.DefineMethod(comp, {.name = "Awake", .body = [this](const FakeCall& r_call) {
                                     const Value x = r_call.Field("x");
                                     calls.push_back("Awake x=" + (x.TryGet<int>() ? std::to_string(*x.TryGet<int>())
                                                                                   : std::string("unset")));
                                     return Value();
                                 }});
        for (const char* name : {"Start", "Update", "OnEnable", "OnDisable", "OnDestroy", "LateUpdate", "Tick"})
            Record(comp, name);
        Record(comp, "OnApplicationPause", 1);
        Record(comp, "OnApplicationFocus");  // no parameter: never the focus message
        fake.DefineMethod(comp, {.name = "Fails", .line = 40, .body = [this](const FakeCall&) -> Value {
                                     calls.push_back("Fails");
                                     throw ManagedThrow::InvalidOperation("tick failed");
                                 }});
        // A timer method that asks for another timer.
        fake.DefineMethod(comp, {.name = "Chain", .body = [this](const FakeCall& r_call) {
                                     calls.push_back("Chain");
                                     const std::shared_ptr<Adaptor> adaptor = Component(r_call.self);
                                     if (adaptor != nullptr) adaptor->Invoke("Tick", 0);
                                     return Value();
                                 }});
        fake.DefineConstructor(derived, {});
        fake.DefineConstructor(noDefault, {fake.FindType("System.Int32")});
        Record(noDefault, "Awake");
        fake.DefineConstructor(
            throwing, {}, [](const FakeCall&) -> Value { throw ManagedThrow::InvalidOperation("constructor failed"); });
        Record(throwing, "Awake");
        fake.DefineConstructor(listenerClass, {});
        fake.DefineConstructor(otherListener, {});
        fake.DefineConstructor(plain, {});

        IL::ClrController::UseDomain(fake, {.crossBindingAdaptors = &IL::RegisterCrossBindingAdaptors});
        IL::ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(fake.ImageOf(game)), nullptr);
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
    }
    ~ScriptComponents() override {
        ShutDownPlayer();
        GAME::InterClassHelper::SetAdaptor(nullptr);
        IL::ScriptRegistries::Forget(fake);
    }

    // The host component an interpreted instance was added with, held: a test that looks at it
    // after the player destroyed it keeps it alive itself.
    std::shared_ptr<Adaptor> Component(const Value& r_instance) {
        const ManagedRef* instance = r_instance.TryObject();
        if (instance == nullptr) return nullptr;
        return std::dynamic_pointer_cast<Adaptor>(
            IL::HostSideObjects::Of(fake, *instance).TryHost<IL::AdaptorObject>());
    }

    ManagedRef Add(SceneObject& r_object, TypeHandle r_type) {
        return EngineComponentCalls::AddComponent(fake, r_object, r_type);
    }

    std::string Calls() {
        std::string text;
        for (const std::string& call : calls) text += (text.empty() ? "" : " ") + call;
        calls.clear();
        return text;
    }
};

TEST_F(ScriptComponents, AddedComponentsGetTheirCreationMessagesAfterTheConstructorThenEveryFrameMessage) {
    SceneObject& object = player().CreateObject("hero");
    ManagedRef instance = Add(object, comp);
    ASSERT_TRUE(instance);
    // "Awake" and "OnEnable" arrived during the add, waited, and were replayed after the constructor.
    EXPECT_EQ(Calls(), "Awake x=5 OnEnable");
    const std::shared_ptr<Adaptor> component = Component(Value(instance));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(object.GetComponent<Adaptor>(), component.get());

    Frame();
    EXPECT_EQ(Calls(), "Start Update LateUpdate") << "LateUpdate after every Update of the frame";
    component->LateUpdate();
    component->OnApplicationPause(true);
    component->OnApplicationFocus(true);
    EXPECT_EQ(Calls(), "LateUpdate OnApplicationPause(true)") << "the focus method takes no flag";

    component->SetEnabled(false);
    Frame();
    component->SetEnabled(true);
    EXPECT_EQ(Calls(), "OnDisable OnEnable") << "no Update while disabled";

    player().Destroy(object);
    Frame();
    EXPECT_EQ(Calls(), "OnDisable OnDestroy");
    EXPECT_TRUE(component->disposedComponent());
    EXPECT_FALSE(component->ILInstance());
}

TEST_F(ScriptComponents, AComponentOnAnInactiveObjectWakesAndStartsWhenTheObjectIsActivated) {
    SceneObject& object = player().CreateObject("hidden");
    object.SetActive(false);
    Add(object, comp);
    EXPECT_EQ(Calls(), "") << "an inactive object's component sleeps";
    Frame();
    EXPECT_EQ(Calls(), "") << "no Start, no Update while inactive";
    object.SetActive(true);
    EXPECT_EQ(Calls(), "Awake x=5 OnEnable");
    Frame();
    EXPECT_EQ(Calls().rfind("Start", 0), 0u) << Calls();
}

TEST_F(ScriptComponents, AClassWithoutUsableConstructorLeavesNoLiveComponent) {
    SceneObject& object = player().CreateObject("o");
    try {
        Add(object, noDefault);
        FAIL() << "no parameterless constructor";
    } catch (const ManagedThrow& e) {
        EXPECT_EQ(e.type(), "System.NullReferenceException");
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "NullReferenceException: GAME.NoDefault找不到无参数的构造函数，初始化变量失败\n"))
            << e.what();
    }
    // A throwing constructor is treated alike: the failure goes on, the component goes.
    EXPECT_THROW(Add(object, throwing), ManagedThrow);
    Frames(2);
    EXPECT_EQ(object.GetComponent<Adaptor>(), nullptr);
    EXPECT_EQ(Calls(), "") << "the waiting Awake never reaches a half-made instance";
    EXPECT_TRUE(log().Texts(Level::Error).empty());

    EXPECT_FALSE(Add(object, plain)) << "a plain class adds nothing";
    EXPECT_FALSE(Add(object, hostThing));
    EXPECT_EQ(object.components().size(), 0u);
}

TEST_F(ScriptComponents, AComponentTakesOneInstanceForItsLife) {
    auto component = std::make_shared<Adaptor>();
    EXPECT_THROW(component->OnInitialize(fake, ManagedRef()), ManagedThrow);
    EXPECT_FALSE(component->initialised());
    const ManagedRef first = fake.NewUninitialised(comp);
    component->OnInitialize(fake, first);
    EXPECT_THROW(component->OnInitialize(fake, fake.NewUninitialised(derived)), ManagedThrow);
    EXPECT_EQ(component->ILInstance(), first);

    // One made by the adaptor alone is initialised and gets nothing from the engine.
    std::shared_ptr<IL::AdaptorObject> made = ScriptBehaviourAdapter().CreateCLRInstance(fake, first);
    auto* loose = dynamic_cast<Adaptor*>(made.get());
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(loose->initialised());
    loose->OnInitialize();
    EXPECT_EQ(Calls(), "");
}

// One timer advanced by a list of frame durations: the frames (1-based) with a call, and whether
// it is still live afterwards.
TEST_F(ScriptComponents, TimersCallInTheFrameTheirCountdownRunsOut) {
    struct Case {
        const char* what;
        float delay;
        bool repeat;
        float rate;
        std::vector<float> deltas;
        std::vector<int> callFrames;
        bool liveAfter;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"one-shot", 0.5f, false, 0, {0.2f, 0.2f, 0.2f, 0.2f}, {3}, false},
        {"repeating, overshoot not carried", 0, true, 1, std::vector<float>(10, 0.4f), {1, 4, 7, 10}, true},
        {"period 0 repeats never but stays live", 0, true, 0, {0.5f, 0.5f, 0.5f}, {1}, true},
        {"period not a number", 0, true, nan, {0.5f, 0.5f}, {1}, true},
        {"negative delay acts as 0", -3, false, 0, {0.1f, 0.1f}, {1}, false},
        {"delay not a number acts as 0", nan, false, 0, {0.1f}, {1}, false},
        {"delay 0 in a frame of 0", 0, false, 0, {0}, {1}, false},
        {"period shorter than a frame: one call per frame", 0, true, 0.1f, {0.25f, 0.25f, 0.25f}, {1, 2, 3}, true},
    };
    const ManagedRef instance = fake.NewUninitialised(comp);
    for (const Case& c : cases) {
        IL::ScriptBehaviourInvoker invoker;
        invoker.SetAppDomain(&fake);
        invoker.SetTypeInstance(Value(instance));
        if (c.repeat)
            invoker.InvokeRepeating("Tick", c.delay, c.rate);
        else
            invoker.Invoke("Tick", c.delay);
        std::vector<int> frames;
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            invoker.Update(c.deltas[i]);
            if (!calls.empty()) frames.push_back(static_cast<int>(i) + 1);
            calls.clear();
        }
        EXPECT_EQ(frames, c.callFrames) << c.what;
        EXPECT_EQ(invoker.enable(), c.liveAfter) << c.what;
    }
    IL::ScriptBehaviourInvoker disposed;
    disposed.SetAppDomain(&fake);
    disposed.SetTypeInstance(Value(instance));
    disposed.Invoke("Tick", 0);
    disposed.Dispose();
    disposed.Update(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(disposed.enable());
}

TEST_F(ScriptComponents, TheComponentsTimerPassRunsAfterUpdateAndDropsFinishedAndCancelledTimers) {
    SceneObject& object = player().CreateObject("o");
    const std::shared_ptr<Adaptor> held = Component(Value(Add(object, comp)));
    Adaptor& component = *held;
    Frame(0.25f);
    calls.clear();

    component.Invoke("Tick", 0);  // asked for before this frame's pass: it runs in it
    component.Invoke("Chain", 0.25f);
    Frame(0.25f);
    EXPECT_EQ(Calls(), "Update Chain Tick LateUpdate") << "newest first; Chain's own timer waits for the next pass";
    EXPECT_EQ(component.invokerCount(), 1u);
    Frame(0.25f);
    EXPECT_EQ(Calls(), "Update Tick LateUpdate");
    EXPECT_EQ(component.invokerCount(), 0u);

    // Cancelling a name stops its oldest timer only: two one-shot timers of one name, the older
    // cancelled, the younger still runs; the rest go on.
    component.Invoke("Tick", 0.5f);
    component.Invoke("Tick", 0.75f);
    component.Invoke("LateUpdate", 0.5f);
    component.CancelInvoke("Tick");
    EXPECT_TRUE(component.IsInvoking("Tick")) << "the younger timer is still pending";
    EXPECT_EQ(component.invokerCount(), 3u) << "cancelled timers leave at the next pass";
    Frames(2, 0.25f);
    EXPECT_EQ(Calls(), "Update LateUpdate Update LateUpdate LateUpdate") << "the timer's call, then the message";
    EXPECT_TRUE(component.IsInvoking("Tick"));
    Frame(0.25f);
    EXPECT_EQ(Calls(), "Update Tick LateUpdate");
    EXPECT_FALSE(component.IsInvoking("Tick"));
    EXPECT_EQ(component.invokerCount(), 0u);

    component.InvokeRepeating("Tick", 0, 1);
    component.CancelInvoke();
    EXPECT_FALSE(component.IsInvoking());

    // A method the class lacks is named once at the request and fails at each due call; a
    // throwing method is logged and its timer goes on.
    component.Invoke("Nope", 0);
    EXPECT_TRUE(log().Contains("GAME.Comp找不到函数Nope"));
    component.InvokeRepeating("Fails", 0, 0.25f);
    Frames(2, 0.25f);
    EXPECT_EQ(Calls(), "Update Fails LateUpdate Update Fails LateUpdate");
    EXPECT_TRUE(component.IsInvoking("Fails"));

    player().Destroy(object);
    Frame();
    component.Invoke("Tick", 0);
    EXPECT_FALSE(component.IsInvoking());
    EXPECT_EQ(component.invokerCount(), 0u);
}

class ComponentLookups : public ScriptComponents {
protected:
    // root (active): a Comp, a UiListener component, a host-typed lookup target
    //   shown (active): an OtherListener component, a DerivedComp
    //   hidden (inactive): a DerivedComp, a UiListener component
    //     deep: a Comp
    SceneObject& root = player().CreateObject("root");
    SceneObject& shown = player().CreateObject("shown");
    SceneObject& hidden = player().CreateObject("hidden");
    SceneObject& deep = player().CreateObject("deep");
    ManagedRef rootComp, shownDerived, hiddenDerived, deepComp;
    GAME::AScriptBehaviourListener* rootListener = nullptr;
    GAME::AScriptBehaviourListener* hiddenListener = nullptr;

    ComponentLookups() {
        shown.SetParent(&root);
        hidden.SetParent(&root);
        deep.SetParent(&hidden);
        hidden.SetActive(false);
        rootComp = Add(root, comp);
        rootListener = &root.AddComponent<testsupport::NamedListener>("Game.UiListener");
        shown.AddComponent<testsupport::NamedListener>("Game.OtherListener");
        shownDerived = Add(shown, derived);
        hiddenDerived = Add(hidden, derived);
        hiddenListener = &hidden.AddComponent<testsupport::NamedListener>("Game.UiListener");
        deepComp = Add(deep, comp);
        calls.clear();
    }

    static std::vector<ManagedRef> Refs(const std::vector<Value>& r_values) {
        std::vector<ManagedRef> refs;
        for (const Value& value : r_values) refs.push_back(value.TryObject() ? *value.TryObject() : ManagedRef());
        return refs;
    }
    std::vector<ManagedRef> Array(const Value& r_found) {
        const ManagedRef* array = r_found.TryObject();
        if (array == nullptr) return {};
        return Refs(*fake.ReadArray(*array));
    }
    ManagedRef Twin(GAME::AScriptBehaviourListener& r_component) {
        return *IL::HostSideObjects::InstanceOf(r_component.listener());
    }
};

TEST_F(ComponentLookups, HelperLookupsByInterpretedClassSearchInactiveObjectsAndAnswerInstances) {
    using IL::Helper;
    EXPECT_EQ(Helper::GetComponentT(root, comp), Value(rootComp));
    EXPECT_EQ(Helper::GetComponentT(shown, comp), Value(shownDerived)) << "a base class finds the derived class";
    EXPECT_EQ(Helper::GetComponentInChildrenT(hidden, derived), Value(hiddenDerived)) << "on an inactive object";
    EXPECT_EQ(Array(Helper::GetComponentsInChildrenT(root, comp)),
              (std::vector<ManagedRef>{rootComp, shownDerived, hiddenDerived, deepComp}));
    EXPECT_EQ(Array(Helper::GetComponentsInParentT(deep, comp)),
              (std::vector<ManagedRef>{deepComp, hiddenDerived, rootComp}));
    EXPECT_TRUE(Helper::GetComponentsT(root, derived).IsNone()) << "none, not an empty array";
    EXPECT_TRUE(Helper::GetComponentT(root, plain).IsNone());

    // The host script-component type is the engine's lookup: inactive objects are left out of the
    // single in-children search, and a multiple search without matches is an empty array.
    EXPECT_EQ(Helper::GetComponentInChildrenT(hidden, scriptBase), Value());
    EXPECT_EQ(Helper::GetComponentInChildrenT(deep, comp), Value(deepComp));
    EXPECT_EQ(Array(Helper::GetComponentsInChildrenT(hidden, scriptBase)),
              (std::vector<ManagedRef>{hiddenDerived, deepComp}));
    const Value none = Helper::GetComponentsT(player().CreateObject("empty"), scriptBase);
    ASSERT_TRUE(none.TryObject());
    EXPECT_TRUE(fake.ReadArray(*none.TryObject())->empty());

    // The object forms: a reflection type of an interpreted class is the class; others the engine's.
    EXPECT_EQ(Helper::GetComponentInChildrenType(hidden, Value(fake.ReflectionType(comp))), Value(hiddenDerived));
    EXPECT_EQ(Helper::GetComponentInChildrenType(hidden, Value(fake.ReflectionType(scriptBase))), Value());
    EXPECT_THROW(Helper::GetComponentType(root, Value(std::string("GAME.Comp"))), ManagedThrow)
        << "no type for the engine";
}

TEST_F(ComponentLookups, ListenerLookupsMakeTwinsAndTheInterfaceFindsEveryTwin) {
    using IL::Helper;
    EXPECT_FALSE(hiddenListener->listenerInitialised());
    const Value found = Helper::GetComponentInChildrenT(hidden, listenerClass);
    EXPECT_TRUE(hiddenListener->listenerInitialised()) << "the lookup made the twin";
    EXPECT_EQ(found, Value(Twin(*hiddenListener)));
    EXPECT_EQ(Array(Helper::GetComponentsInChildrenT(root, listenerInterface)).size(), 3u) << "of whatever class";
    EXPECT_EQ(Array(Helper::GetComponentsInChildrenT(root, listenerClass)),
              (std::vector<ManagedRef>{Twin(*rootListener), Twin(*hiddenListener)}));
}

TEST_F(ComponentLookups, EngineCallsFollowTheirOwnInactiveRule) {
    struct Case {
        const char* what;
        SceneObject* object;
        TypeHandle type;
        Scope scope;
        bool includeInactive;
        bool single;
        std::vector<ManagedRef> expected;
        bool none;  // answers none rather than an empty array
    };
    const Case cases[] = {
        {"single in children skips the inactive child", &hidden, derived, Scope::Children, false, true, {}, true},
        {"unless asked to include it", &hidden, derived, Scope::Children, true, true, {hiddenDerived}, false},
        {"all in children", &root, comp, Scope::Children, false, false, {rootComp, shownDerived}, false},
        {"all in children, inactive too",
         &root,
         comp,
         Scope::Children,
         true,
         false,
         {rootComp, shownDerived, hiddenDerived, deepComp},
         false},
        {"all in parent from an inactive object", &deep, comp, Scope::Parent, false, false, {rootComp}, false},
        {"all on the object, nothing found", &root, derived, Scope::Self, false, false, {}, true},
        {"the host type: the engine's empty array", &root, hostThing, Scope::Self, false, false, {}, false},
    };
    for (const Case& c : cases) {
        EngineComponentCalls::Found found =
            EngineComponentCalls::Find(fake, *c.object, c.type, c.scope, c.includeInactive, c.single);
        EXPECT_EQ(Refs(found.items), c.expected) << c.what;
        if (found.items.empty()) {
            EXPECT_EQ(found.noneWhenEmpty, c.none) << c.what;
        }
    }
}

TEST_F(ComponentLookups, TheSingleInterfaceLookupLooksAtTheFirstListenerComponentOnly) {
    SceneObject& object = player().CreateObject("panel");
    object.AddComponent<testsupport::NamedListener>("Game.Missing");  // its twin cannot be made
    auto& second = object.AddComponent<testsupport::NamedListener>("Game.UiListener");
    EXPECT_TRUE(EngineComponentCalls::Find(fake, object, listenerInterface, Scope::Self, false, true).items.empty());
    EXPECT_EQ(Refs(EngineComponentCalls::Find(fake, object, listenerInterface, Scope::Self, false, false).items),
              (std::vector<ManagedRef>{Twin(second)}));
    EXPECT_EQ(Refs(EngineComponentCalls::Find(fake, object, listenerClass, Scope::Self, false, true).items),
              (std::vector<ManagedRef>{Twin(second)}));
}

TEST_F(ComponentLookups, TheListenerHelperForInterpretedCallersChecksItsReceiverAndTheTwins) {
    using Helper = GAME::IScriptBehaviourListenerHelper;
    using Function = Helper::Function;
    try {
        Helper::FindForScript(fake, nullptr, listenerInterface, Function::GetComponents, false, true);
        FAIL() << "no receiver";
    } catch (const ManagedThrow& e) {
        EXPECT_EQ(e.type(), "System.NullReferenceException");
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "NullReferenceException: Object reference not set to an instance of an object.\n"));
    }
    EXPECT_EQ(Helper::FindForScript(fake, &hidden, listenerClass, Function::GetComponentsInChildren, false, true),
              Value())
        << "inactive objects only with the flag";
    EXPECT_EQ(Helper::FindForScript(fake, &hidden, listenerClass, Function::GetComponentsInChildren, true, true),
              Value(Twin(*hiddenListener)));
    EXPECT_EQ(Helper::FindForScript(fake, &root, hostThing, Function::GetComponentsInChildren, true, false), Value())
        << "another host type answers none";
    EXPECT_EQ(
        Array(Helper::FindForScript(fake, &deep, listenerInterface, Function::GetComponentsInParent, true, false)),
        (std::vector<ManagedRef>{Twin(*hiddenListener), Twin(*rootListener)}));

    // A component whose class is no listener has no twin: skipped by every lookup.
    SceneObject& odd = player().CreateObject("odd");
    odd.AddComponent<testsupport::NamedListener>("GAME.Plain");
    auto& good = odd.AddComponent<testsupport::NamedListener>("Game.UiListener");
    EXPECT_EQ(Helper::FindForScript(fake, &odd, listenerInterface, Function::GetComponents, false, true), Value())
        << "the single form looks at the first component only";
    EXPECT_EQ(Array(Helper::FindForScript(fake, &odd, listenerInterface, Function::GetComponents, false, false)),
              (std::vector<ManagedRef>{Twin(good)}));
    EXPECT_EQ(Helper::FindForScript(fake, &odd, listenerClass, Function::GetComponents, false, true),
              Value(Twin(good)));
}

}  // namespace
