// Interpreted script components on the embedded Mono (managed/fixtures/ScriptComponents.cs): the
// add path with its constructor-before-Awake replay, the engine's messages and timed calls driven
// by the test player's frames, the generic component calls and IL.Helper's lookups over active and
// inactive objects, and the failures interpreted code sees. One process per case (CTest).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adaptors/ScriptBehaviourAdapter.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "listeners/AScriptBehaviourListener.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/AdaptorInstances.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedSceneObject.h"
#include "scripthost/ScriptRegistries.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/NamedListener.h"

namespace {

using IL::ClrController;
using platform::clr::Value;

constexpr const char* kDemo = "GAME.ScriptComponentsDemo";

class ScriptComponentsOnMono : public testsupport::EngineTest {
protected:
    ScriptComponentsOnMono() {
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
    }
    ~ScriptComponentsOnMono() override { GAME::InterClassHelper::SetAdaptor(nullptr); }

    static Value Face(platform::engine::SceneObject& r_object) {
        return Value(IL::ManagedSceneObject::Wrap(ClrController::appDomain(), r_object));
    }

    static std::string Call(const char* r_method, const std::vector<Value>& r_args = {}) {
        Value result = ClrController::CallFunction(kDemo, r_method, {}, r_args);
        if (const bool* flag = result.TryGet<bool>()) return *flag ? "true" : "false";
        return result.TryText() ? *result.TryText() : "<none>";
    }
    static std::string Journal() { return Call("Journal"); }
};

TEST_F(ScriptComponentsOnMono, AnAddedComponentSeesItsConstructorInAwakeAndThenEveryMessage) {
    platform::engine::SceneObject& hero = player().CreateObject("hero");
    EXPECT_EQ(Call("Add", {Face(hero)}), "on hero: Awake speed=7 OnEnable");
    Frame();
    EXPECT_EQ(Journal(), "Start Update");
    Call("Disable");
    Frame();
    EXPECT_EQ(Journal(), "OnDisable");
    player().Destroy(hero);
    Frame();
    EXPECT_EQ(Journal(), "OnDestroy");
    EXPECT_TRUE(log().Texts(platform::log::Level::Error).empty());
}

TEST_F(ScriptComponentsOnMono, ADestroyedComponentNoLongerSearchesFromItsOldObject) {
    platform::engine::SceneObject& hero = player().CreateObject("hero");
    Call("Add", {Face(hero)});
    Frame();
    EXPECT_EQ(Call("LookupFromTheComponent"), "found itself");
    auto* component = hero.GetComponent<IL::ScriptBehaviourAdapter::Adaptor>();
    ASSERT_NE(component, nullptr);
    player().Destroy(*component);
    Frame();
    EXPECT_EQ(Call("LookupFromTheComponent"),
              "System.NullReferenceException: Object reference not set to an instance of an object.");
}

TEST_F(ScriptComponentsOnMono, TimedCallsRunInTheFramesTheyFallDueAndStopWhenCancelled) {
    platform::engine::SceneObject& hero = player().CreateObject("hero");
    Call("Add", {Face(hero)});
    Frame(0.25f);
    Journal();

    Call("AskInUpdate");
    Frame(0.25f);
    EXPECT_EQ(Journal(), "Update Tick") << "a delay of 0 asked for in Update runs in that frame's pass";

    Call("Invoke", {Value("Tick"), Value(0.5f)});
    Call("InvokeRepeating", {Value("Tick"), Value(0.25f), Value(0.25f)});
    EXPECT_EQ(Call("IsInvoking", {Value("Tick")}), "true");
    Frame(0.25f);
    EXPECT_EQ(Journal(), "Update Tick");
    Frame(0.25f);
    EXPECT_EQ(Journal(), "Update Tick Tick");
    Call("CancelInvoke", {Value("Tick")});
    EXPECT_EQ(Call("IsInvoking", {Value()}), "false");
    Frame(0.25f);
    EXPECT_EQ(Journal(), "Update");

    // A throwing timer method is logged and its timer goes on.
    Call("InvokeRepeating", {Value("Boom"), Value(0.0f), Value(0.25f)});
    Frames(2, 0.25f);
    EXPECT_EQ(Journal(), "Update Update");
    const std::vector<std::string> errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("boom\n")) << errors[0];
    Call("CancelInvoke", {Value()});

    player().Destroy(hero);
    Frame();
    Journal();
    Call("Invoke", {Value("Tick"), Value(0.0f)});
    EXPECT_EQ(Call("IsInvoking", {Value()}), "false") << "a destroyed component takes no timers";
}

TEST_F(ScriptComponentsOnMono, AComponentMadeWithNewTakesTimedCallsButBelongsToNoSceneObject) {
    // Of two timers of one name, cancelling by the name stops the older only. The listener
    // helper's own null-reference text, unwrapped; the engine routes' wrapped.
    EXPECT_EQ(Call("Loose"),
              "invoking True, after one cancel True, object none, enabled True, "
              "lookup System.NullReferenceException: Object reference not set to an instance of an object., "
              "listener System.NullReferenceException: NullReferenceException: Object reference not set to an "
              "instance of an object., "
              "routine System.Exception: Object reference not set to an instance of an object.");
    Frames(3, 0.5f);
    EXPECT_EQ(Journal(), "") << "no messages and no frames reach it, so its timers never come due";
    EXPECT_EQ(Call("LooseInvoking"), "true");
    EXPECT_TRUE(log().Texts(platform::log::Level::Error).empty());
}

TEST_F(ScriptComponentsOnMono, ComponentsMadeWithNewAndDroppedGoWithTheirHostComponents) {
    IL::AdaptorInstances& instances = IL::ScriptRegistries::Of(ClrController::appDomain()).adaptorInstances();
    const std::size_t before = instances.LiveCount();
    constexpr int kMade = 20;
    const Value args[] = {Value(kMade)};
    const Value alive = ClrController::CallFunction(kDemo, "LooseAliveAfterCollection", {}, args);
    ASSERT_NE(alive.TryGet<std::int32_t>(), nullptr);
    // The collector may still see one or two on the stack; a host component holding its instance
    // would keep all of them.
    EXPECT_LE(*alive.TryGet<std::int32_t>(), 2);
    // Their finalizers let the host components go; the main thread destroys them at the next number taken.
    IL::HostHandles::Release(IL::HostHandles::Take(std::make_shared<int>(0)));
    EXPECT_LE(instances.LiveCount(), before + 2);
}

TEST_F(ScriptComponentsOnMono, LookupsFindInterpretedComponentsByTheirRulesForInactiveObjects) {
    platform::engine::SceneObject& root = player().CreateObject("root");
    platform::engine::SceneObject& hidden = player().CreateObject("hidden");
    hidden.SetParent(&root);
    Call("Add", {Face(hidden)});
    hidden.SetActive(false);
    EXPECT_EQ(Call("Lookups", {Face(root), Face(hidden)}),
              "child none, child+inactive Mover, base+inactive 1, own none, parent none, host type 0, "
              "helper child Mover, helper plain none, helper all 1, helper host none");
}

TEST_F(ScriptComponentsOnMono, FailuresReachInterpretedCodeWrappedWithTheirMessage) {
    platform::engine::SceneObject& object = player().CreateObject("o");
    EXPECT_EQ(Call("Failures", {Face(object)}),
              "System.Exception: NullReferenceException: GAME.Lonely找不到无参数的构造函数，初始化变量失败, lonely "
              "left none");
    Frame();
    EXPECT_TRUE(object.components().empty());
}

}  // namespace

namespace {

TEST_F(ScriptComponentsOnMono, ListenerLookupsAnswerTheTwinsOfListenerComponents) {
    platform::engine::SceneObject& panel = player().CreateObject("panel");
    platform::engine::SceneObject& child = player().CreateObject("child");
    child.SetParent(&panel);
    child.SetActive(false);
    panel.AddComponent<testsupport::NamedListener>("Game.PanelListener");
    child.AddComponent<testsupport::NamedListener>("Game.ButtonListener");
    platform::engine::SceneObject& empty = player().CreateObject("empty");
    const Value args[] = {Face(panel), Face(empty)};
    EXPECT_EQ(ClrController::CallFunction("GAME.ListenerLookupsDemo", "Lookups", {}, args),
              Value("own PanelListener, children 1, children+inactive 2, button+inactive ButtonListener, interface 2, "
                    "clickable 1, clickable one ButtonListener, plain none, "
                    "host type none, empty none, from component PanelListener, "
                    "null: NullReferenceException: Object reference not set to an instance of an object."));
}

}  // namespace
