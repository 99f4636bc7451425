// Listener components on the in-memory domain: the twin's creation through the call table and its
// link back, the forwarding of the five life-cycle messages, the creation's fallbacks, and every
// component's listener class and default constructor arguments.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adaptors/IScriptBehaviourListenerAdapter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "listeners/ActiveVoice.h"
#include "listeners/BackBlur.h"
#include "listeners/ButtonVoice.h"
#include "listeners/DialogDisplayAnimation.h"
#include "listeners/FixedIpx.h"
#include "listeners/FixedIpxToLayoutGroup.h"
#include "listeners/IScriptBehaviourListener.h"
#include "listeners/IScriptBehaviourListenerHelper.h"
#include "listeners/InputFieldClamp.h"
#include "listeners/InputFieldShouldHideMobileInput.h"
#include "listeners/KeybackListener.h"
#include "listeners/KeyboardHeightFollower.h"
#include "listeners/ScrollContentAlphaFollower.h"
#include "listeners/TextEmojiIgnore.h"
#include "listeners/TextEmojiSupport.h"
#include "listeners/TextMultipleLanguage.h"
#include "listeners/TextSetOSFont.h"
#include "platform/clr/FakeDomain.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/LoadRegistrations.h"
#include "scripthost/ManagedSceneObject.h"
#include "scripthost/ScriptRegistries.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::clr::FakeCall;
using platform::clr::FakeDomain;
using platform::clr::ManagedThrow;
using platform::clr::TypeHandle;
using platform::clr::TypeKind;
using platform::clr::Value;
using platform::engine::SceneObject;
using platform::log::Level;
using Twin = IL::IScriptBehaviourListenerAdapter::Adaptor;

constexpr const char* kMembers[] = {"OnAwake", "OnStart", "OnEnable", "OnDisable", "OnDestroy"};

class ListenerComponents : public testsupport::EngineTest {
protected:
    FakeDomain fake;
    platform::clr::AssemblyHandle game = fake.DefineAssembly("DllGameMain", "GameMain.cs");
    TypeHandle text = fake.FindType("System.String");
    TypeHandle sceneObjectType = fake.DefineType({}, "Engine.SceneObject");
    TypeHandle listenerInterface = fake.DefineType({}, "GAME.IScriptBehaviourListener", TypeKind::Interface);
    // The button's listener implements the members explicitly; the panel's lacks "OnStart".
    TypeHandle buttonVoice = fake.DefineType(game, "Game.ButtonVoice", TypeKind::Class, {}, {listenerInterface});
    TypeHandle backBlur = fake.DefineType(game, "Game.BackBlur", TypeKind::Class, {}, {listenerInterface});
    TypeHandle notListener = fake.DefineType(game, "Game.FixedIpx");
    std::vector<std::string> calls;

    ListenerComponents() {
        fake.DefineMethod(sceneObjectType, {.name = "FromHost",
                                            .parameters = {fake.FindType("System.Int64")},
                                            .returns = sceneObjectType,
                                            .isStatic = true,
                                            .body = [this](const FakeCall& r_call) {
                                                platform::clr::ManagedRef face = fake.NewUninitialised(sceneObjectType);
                                                fake.SetField(face, "handle", r_call.args[0]);
                                                return Value(face);
                                            }});
        fake.DefineConstructor(buttonVoice, {text, text}, [this](const FakeCall& r_call) {
            calls.push_back("new(" + *r_call.args[0].TryText() + "," + *r_call.args[1].TryText() + ")");
            return Value();
        });
        DefineMembers(buttonVoice, "GAME.IScriptBehaviourListener.", {});
        fake.DefineConstructor(backBlur, {});
        DefineMembers(backBlur, "", "OnStart");
        fake.DefineConstructor(notListener, {});
        IL::ClrController::UseDomain(fake, {.crossBindingAdaptors = &IL::RegisterCrossBindingAdaptors});
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
    }
    ~ListenerComponents() override {
        ShutDownPlayer();
        GAME::InterClassHelper::SetAdaptor(nullptr);
        GAME::AScriptBehaviourListener::SetReflectionCreator(nullptr);
        IL::ScriptRegistries::Forget(fake);
    }

    void DefineMembers(TypeHandle r_type, const std::string& r_prefix, const std::string& r_left_out) {
        for (const char* member : kMembers) {
            if (member == r_left_out) continue;
            fake.DefineMethod(
                r_type, {.name = r_prefix + member,
                         .parameters = {sceneObjectType},
                         .body = [this, member](const FakeCall& r_call) {
                             const platform::clr::ManagedRef* face = r_call.args[0].TryObject();
                             const Value handle = fake.Field(*face, "handle");
                             calls.push_back(std::string(member) + "(" +
                                             IL::ManagedSceneObject::Require(*handle.TryGet<std::int64_t>()).name() +
                                             ")");
                             return Value();
                         }});
        }
    }
    void Load() { IL::ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(fake.ImageOf(game)), nullptr); }
    std::string Calls() {
        std::string joined;
        for (const std::string& call : calls) joined += (joined.empty() ? "" : " ") + call;
        calls.clear();
        return joined;
    }
    static Twin* TwinOf(GAME::AScriptBehaviourListener& r_component) {
        return dynamic_cast<Twin*>(r_component.listener().TryHost<IL::AdaptorObject>().get());
    }
};

TEST_F(ListenerComponents, EveryLifeCycleMessageReachesTheTwinOncePerDeliveryAndTheTwinKnowsItsComponent) {
    Load();
    SceneObject& button = player().CreateObject("button");
    auto& component = button.AddComponent<GAME::ButtonVoice>();
    EXPECT_EQ(Calls(), "new(,Other/Sound) OnAwake(button) OnEnable(button)");
    Frame();
    EXPECT_EQ(Calls(), "OnStart(button)");
    component.SetEnabled(false);
    component.SetEnabled(true);
    EXPECT_EQ(Calls(), "OnDisable(button) OnEnable(button)") << "a second enabling is a second OnEnable";

    Twin* twin = TwinOf(component);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->mirror(), &component);
    EXPECT_EQ(twin->mirror_type(), "GAME.ButtonVoice") << "the concrete class, not the base";

    player().Destroy(button);
    Frame();
    EXPECT_EQ(Calls(), "OnDisable(button) OnDestroy(button)");
    EXPECT_TRUE(log().Texts(Level::Error).empty());
}

TEST_F(ListenerComponents, ATwinMadeBeforeItsComponentWakesGetsTheLaterAwakeFirst) {
    Load();
    SceneObject& hidden = player().CreateObject("hidden");
    hidden.SetActive(false);
    auto& component = hidden.AddComponent<GAME::ButtonVoice>();
    EXPECT_EQ(Calls(), "");
    ASSERT_NE(TwinOf(component), nullptr) << "a lookup reads listener";
    EXPECT_EQ(Calls(), "new(,Other/Sound)");
    hidden.SetActive(true);
    EXPECT_EQ(Calls(), "OnAwake(hidden) OnEnable(hidden)");
}

TEST_F(ListenerComponents, AMissingListenerMemberIsOneErrorLinePerMessageAndTheOthersStillArrive) {
    Load();
    SceneObject& panel = player().CreateObject("panel");
    panel.AddComponent<GAME::BackBlur>();
    Frame();
    EXPECT_EQ(Calls(), "OnAwake(panel) OnEnable(panel)");
    EXPECT_EQ(log().Texts(Level::Error).size(), 1u) << "OnStart is missing";
}

TEST_F(ListenerComponents, AComponentWokenBeforeTheAssemblyIsLoadedStaysSilentForItsWholeLife) {
    SceneObject& early = player().CreateObject("early");
    auto& component = early.AddComponent<GAME::ButtonVoice>();
    const std::shared_ptr<platform::engine::Component> keep = component.shared_from_this();  // past its destruction
    Load();
    Frame();
    component.SetEnabled(false);
    component.SetEnabled(true);
    player().Destroy(early);
    Frame();
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(component.listenerInitialised());
    EXPECT_TRUE(component.listener().IsNone());
}

TEST_F(ListenerComponents, AClassThatIsNoListenerGivesNoTwin) {
    Load();
    SceneObject& object = player().CreateObject("object");
    auto& component = object.AddComponent<GAME::FixedIpx>();
    EXPECT_TRUE(component.listener().IsNone());
    EXPECT_TRUE(log().Texts(Level::Error).empty());
}

// A table that serves creation but has no link-back row.
class WithoutSetMirror final : public GAME::InterClassHelper::IAdaptor {
public:
    GAME::InterClassHelper::Result RunMethod(std::string_view r_class, std::string_view r_method,
                                             const core::Value& r_instance,
                                             std::span<const core::Value> r_params) override {
        if (r_method == "SetMirror") return {};
        return m_table.RunMethod(r_class, r_method, r_instance, r_params);
    }

private:
    GAME::InterClassHelperAdaptor m_table;
};

TEST_F(ListenerComponents, AFailedLinkBackIsLoggedAndTheTwinIsStillUsed) {
    Load();
    GAME::InterClassHelper::SetAdaptor(std::make_shared<WithoutSetMirror>());
    SceneObject& button = player().CreateObject("button");
    auto& component = button.AddComponent<GAME::ButtonVoice>();
    EXPECT_EQ(log().Texts(Level::Error),
              std::vector<std::string>{"IL.IScriptBehaviourListenerAdapter.Adaptor.SetMirror 失败"});
    EXPECT_EQ(Calls(), "new(,Other/Sound) OnAwake(button) OnEnable(button)");
    ASSERT_NE(TwinOf(component), nullptr);
    EXPECT_EQ(TwinOf(component)->mirror(), nullptr);
    EXPECT_EQ(TwinOf(component)->mirror_type(), "GAME.AScriptBehaviourListener");
}

TEST_F(ListenerComponents, TheLinkBackRowLeavesAnyOtherInstanceAloneAndStillServes) {
    auto other = std::make_shared<std::string>("not a twin");
    const core::Value args[] = {core::Value("GAME.ButtonVoice"), core::Value()};
    for (const core::Value& instance : {core::Value(), core::Value(other), core::Value(7)}) {
        GAME::InterClassHelper::Result served = GAME::InterClassHelper::RunMethod(
            "IL.IScriptBehaviourListenerAdapter.Adaptor", "SetMirror", instance, args);
        EXPECT_TRUE(served.hit) << instance.TypeName();
        EXPECT_TRUE(served.result.IsNone());
    }
}

// A host-side listener that the reflection path makes.
class RecordingListener final : public GAME::IScriptBehaviourListener {
public:
    std::vector<std::string>& calls;
    explicit RecordingListener(std::vector<std::string>& r_calls) : calls(r_calls) {}
    void OnAwake(SceneObject& r_object) override { calls.push_back("host OnAwake(" + r_object.name() + ")"); }
    void OnStart(SceneObject&) override {}
    void OnEnable(SceneObject&) override { calls.push_back("host OnEnable"); }
    void OnDisable(SceneObject&) override {}
    void OnDestroy(SceneObject&) override {}
};

TEST_F(ListenerComponents, AThrowingConstructorIsLoggedByTheTableAndTheReflectionPathIsTriedWithoutALinkBack) {
    fake.DefineConstructor(
        backBlur, {}, [](const FakeCall&) -> Value { throw ManagedThrow::InvalidOperation("constructor failed"); });
    Load();
    // Without a reflection path the component stays without twin.
    SceneObject& first = player().CreateObject("first");
    EXPECT_TRUE(first.AddComponent<GAME::BackBlur>().listener().IsNone());
    EXPECT_FALSE(log().Texts(Level::Error).empty()) << "the table logs the failed creation";

    std::vector<std::string> asked;
    GAME::AScriptBehaviourListener::SetReflectionCreator(
        [&](const std::string& r_type, core::Value& r_instance, const core::ObjectArray& r_args) {
            asked.push_back(r_type + (r_args ? " with arguments" : " without arguments"));
            std::shared_ptr<GAME::IScriptBehaviourListener> made = std::make_shared<RecordingListener>(calls);
            r_instance = core::Value(made);
            return true;
        });
    SceneObject& second = player().CreateObject("second");
    second.AddComponent<GAME::BackBlur>();
    EXPECT_EQ(asked, std::vector<std::string>{"Game.BackBlur without arguments"});
    EXPECT_EQ(Calls(), "host OnAwake(second) host OnEnable");
}

TEST_F(ListenerComponents, HostLookupsAnswerTheTwinsOfTheWantedTypeAndMakeTwinsNotMadeYet) {
    using Helper = GAME::IScriptBehaviourListenerHelper;
    Load();
    // root (active): a ButtonVoice, whose twin is an interpreted one; child (inactive): a
    // BackBlur whose twin the reflection path makes as a host listener, at the first lookup.
    SceneObject& root = player().CreateObject("root");
    SceneObject& child = player().CreateObject("child");
    child.SetParent(&root);
    child.SetActive(false);
    auto& button = root.AddComponent<GAME::ButtonVoice>();
    auto& blur = child.AddComponent<GAME::BackBlur>();
    GAME::InterClassHelper::SetAdaptor(nullptr);
    auto host = std::make_shared<RecordingListener>(calls);
    GAME::AScriptBehaviourListener::SetReflectionCreator(
        [&](const std::string&, core::Value& r_instance, const core::ObjectArray&) {
            r_instance = core::Value(std::static_pointer_cast<GAME::IScriptBehaviourListener>(host));
            return true;
        });
    Twin* twin = TwinOf(button);
    ASSERT_NE(twin, nullptr);

    EXPECT_EQ(Helper::GetScriptBehaviourListener<GAME::IScriptBehaviourListener>(&root), twin);
    EXPECT_EQ(Helper::GetScriptBehaviourListener<Twin>(&button), twin) << "from a component";
    EXPECT_EQ(Helper::GetScriptBehaviourListenersInChildren<GAME::IScriptBehaviourListener>(&root, false).size(), 1u);
    EXPECT_FALSE(blur.listenerInitialised());
    EXPECT_EQ(Helper::GetScriptBehaviourListenersInChildren<GAME::IScriptBehaviourListener>(&root, true),
              (std::vector<GAME::IScriptBehaviourListener*>{twin, host.get()}));
    EXPECT_TRUE(blur.listenerInitialised()) << "the lookup made the twin";
    EXPECT_EQ(Helper::GetScriptBehaviourListenerInChildren<RecordingListener>(&root, true), host.get());
    EXPECT_TRUE(Helper::GetScriptBehaviourListeners<RecordingListener>(&root).empty()) << "a twin of another class";
    EXPECT_EQ(Helper::GetScriptBehaviourListenerInParent<GAME::IScriptBehaviourListener>(&child), twin)
        << "the single in-parent form leaves the inactive child out";
    EXPECT_EQ(Helper::GetScriptBehaviourListenersInParent<GAME::IScriptBehaviourListener>(&child, true),
              (std::vector<GAME::IScriptBehaviourListener*>{host.get(), twin}));
    EXPECT_EQ(Helper::GetScriptBehaviourListener<GAME::IScriptBehaviourListener>(static_cast<SceneObject*>(nullptr)),
              nullptr);
    player().Destroy(child);
    Frame();
    EXPECT_EQ(Helper::GetScriptBehaviourListenersInChildren<GAME::IScriptBehaviourListener>(&root, true),
              (std::vector<GAME::IScriptBehaviourListener*>{twin}));
}

// Every component's listener class and the arguments a new component passes.
TEST(ListenerComponentClasses, EachNamesItsListenerClassAndPassesItsSetValuesInOrder) {
    struct Case {
        std::shared_ptr<GAME::AScriptBehaviourListener> component;
        std::string name;
        std::vector<core::Value> args;  // empty: none
    };
    const std::string clamp = "1234567890_qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
    const Case cases[] = {
        {std::make_shared<GAME::ActiveVoice>(), "ActiveVoice", {core::Value(""), core::Value("Other/Sound"), true}},
        {std::make_shared<GAME::BackBlur>(), "BackBlur", {}},
        {std::make_shared<GAME::ButtonVoice>(), "ButtonVoice", {core::Value(""), core::Value("Other/Sound")}},
        {std::make_shared<GAME::DialogDisplayAnimation>(), "DialogDisplayAnimation", {core::Value(), core::Value()}},
        {std::make_shared<GAME::FixedIpx>(), "FixedIpx", {}},
        {std::make_shared<GAME::FixedIpxToLayoutGroup>(), "FixedIpxToLayoutGroup", {core::Value()}},
        {std::make_shared<GAME::InputFieldClamp>(), "InputFieldClamp", {core::Value(clamp)}},
        {std::make_shared<GAME::InputFieldShouldHideMobileInput>(), "InputFieldShouldHideMobileInput", {}},
        {std::make_shared<GAME::KeybackListener>(), "KeybackListener", {true, std::int32_t{1}, true, std::int32_t{1}}},
        {std::make_shared<GAME::KeyboardHeightFollower>(), "KeyboardHeightFollower", {core::Value(), core::Value()}},
        {std::make_shared<GAME::ScrollContentAlphaFollower>(),
         "ScrollContentAlphaFollower",
         {core::Value(), 300.0f, core::Value("the vector (0, 1)")}},
        {std::make_shared<GAME::TextEmojiIgnore>(), "TextEmojiIgnore", {}},
        {std::make_shared<GAME::TextEmojiSupport>(), "TextEmojiSupport", {}},
        {std::make_shared<GAME::TextMultipleLanguage>(), "TextMultipleLanguage", {}},
        {std::make_shared<GAME::TextSetOSFont>(), "TextSetOSFont", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.component->listenerType(), "Game." + c.name);
        EXPECT_EQ(c.component->typeFullName(), "GAME." + c.name);
        core::ObjectArray args = c.component->constructorArgs();
        if (c.args.empty()) {
            EXPECT_EQ(args, nullptr);
        } else {
            ASSERT_NE(args, nullptr);
            if (c.name == "ScrollContentAlphaFollower") {
                ASSERT_EQ(args->size(), 3u);
                auto range = args->at(2).TryHost<platform::engine::Vector2>();
                ASSERT_NE(range, nullptr);
                EXPECT_EQ(*range, (platform::engine::Vector2{0.0f, 1.0f}));
                args->at(2) = c.args[2];
            }
            EXPECT_EQ(*args, c.args);
            EXPECT_NE(args, c.component->constructorArgs()) << "made afresh on every read";
        }
    }
    // Set values pass as they were set.
    GAME::KeybackListener keyback;
    keyback.m_keybackType = GAME::KeybackType::KeyDown;
    keyback.m_swipeType = GAME::iPhoneSwipeType::RightToLeft;
    keyback.m_suportIphone = false;
    EXPECT_EQ(*keyback.constructorArgs(), (std::vector<core::Value>{true, std::int32_t{0}, false, std::int32_t{2}}));
}

}  // namespace
