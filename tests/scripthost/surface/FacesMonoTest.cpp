// Game code on the embedded Mono using the host's value types, transforms, component adds by type
// object and the build configuration (managed/fixtures/Faces.cs). One process per case (CTest).
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boot/ServerUrlInfomation.h"
#include "boot/services/NativeConfig.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "listeners/CircleImage.h"
#include "listeners/EventTriggerListener.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/ManagedSceneObject.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/support/EngineFixture.h"

namespace {

using GAME::InterClassHelper;
using IL::ClrController;
using platform::clr::Value;

class FacesOnMono : public testsupport::EngineTest {
protected:
    FacesOnMono() {
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
        InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
    }
    ~FacesOnMono() override { InterClassHelper::SetAdaptor(nullptr); }

    static Value Face(platform::engine::SceneObject& r_object) {
        return Value(IL::ManagedSceneObject::Wrap(ClrController::appDomain(), r_object));
    }
    static std::string Call(const char* r_method, const std::vector<Value>& r_args = {}) {
        Value result = ClrController::CallFunction("GAME.FacesDemo", r_method, {}, r_args);
        return result.TryText() ? *result.TryText() : "<none>";
    }
};

TEST_F(FacesOnMono, ValueTypesCalculateCompareAndPrintInTheInvariantForm) {
    EXPECT_EQ(Call("Values"),
              "(3.00, 4.00, 4.00)|6.40|(0.50, 1.00, 1.50, 2.00)|RGBA(0.50, 0.50, 0.50, 0.50)|"
              "(x:10.00, y:20.00, width:30.00, height:40.00)|25,True,False|3,7|0,1|True|a|2");
}

TEST_F(FacesOnMono, TransformsReadAndWriteTheirObjectsPlacementAndHierarchy) {
    platform::engine::SceneObject& hero = player().CreateObject("hero");
    platform::engine::SceneObject& world = player().CreateObject("world");
    player().CreateObject("tree").SetParent(&world);
    EXPECT_EQ(Call("Place", {Face(hero), Face(world)}),
              "(1.00, 2.00, 3.00)|(2.00, 2.00, 2.00)|(0.00, 0.00, 45.00)|world|tree;hero;|True|True|True|False|"
              "out of range");
    EXPECT_EQ(hero.parent(), &world);
    EXPECT_FLOAT_EQ(hero.transform.localPosition.z, 3.0f);
    EXPECT_FLOAT_EQ(hero.transform.localScale.x, 2.0f);

    EXPECT_EQ(Call("Unparent", {Face(hero)}), "True");
    EXPECT_EQ(hero.parent(), nullptr);
    EXPECT_EQ(world.children().size(), 1u);

    platform::engine::SceneObject& panel = player().CreateObject("panel");
    panel.transform.isRectTransform = true;
    EXPECT_EQ(Call("PlaceUi", {Face(panel)}), "(5.00, 6.00, 0.00)|100x50");
    EXPECT_FLOAT_EQ(panel.transform.sizeDelta.y, 50.0f);
}

TEST_F(FacesOnMono, ATransformOfADestroyedObjectFailsWithANullReference) {
    platform::engine::SceneObject& hero = player().CreateObject("hero");
    platform::engine::SceneObject& world = player().CreateObject("world");
    Value face = Face(hero);
    player().Destroy(hero);
    player().RunFrame(0.016f);
    const std::vector<Value> args = {face, Face(world)};
    EXPECT_THROW(ClrController::CallFunction("GAME.FacesDemo", "Place", {}, args), std::exception);
}

TEST_F(FacesOnMono, AnAddByTypeObjectMakesScriptComponentsAndKeepsOneWithoutAParameterlessConstructor) {
    platform::engine::SceneObject& hero = player().CreateObject("hero");
    EXPECT_EQ(Call("AddByType", {Face(hero)}), "True|True|True|ctor,Awake,Stubborn.Awake|hero|True");
    EXPECT_EQ(hero.components().size(), 2u) << "the type that is no component class added nothing";
}

TEST_F(FacesOnMono, GameCodeFindsItsOwnTypesByNameAlsoAfterTheImagesAreReleased) {
    EXPECT_EQ(Call("Controller"), "True|True|True|True|True");
}

TEST_F(FacesOnMono, TheEnginesAndPackagesCallbackTypesAreMadeFromGameCodesMethods) {
    EXPECT_EQ(Call("Callbacks"), "tween,set 2.5,entry True,event,Error boom,at 3,samples 4,node 5|70");
}

std::string EventsCall(const char* r_method, const std::vector<Value>& r_args = {}) {
    Value result = ClrController::CallFunction("GAME.EventsDemo", r_method, {}, r_args);
    return result.TryText() ? *result.TryText() : "<none>";
}

TEST_F(FacesOnMono, TheEnginesUiEventsReachTheDelegatesGameCodeSetOnTheForwarder) {
    platform::engine::SceneObject& button = player().CreateObject("button");
    EXPECT_EQ(EventsCall("Wire", {Face(button)}), "True|True|True|True");
    auto* listener = button.GetComponent<GAME::EventTriggerListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(button.components().size(), 1u) << "a second Get adds no second forwarder";

    platform::engine::PointerEventData click;
    click.position = {7.0f, 8.0f};
    click.clickCount = 1;
    listener->OnPointerClick(click);
    platform::engine::AxisEventData move;
    move.moveVector = {0.0f, -1.0f};
    listener->OnMove(move);
    platform::engine::BaseEventData submit;
    listener->OnSubmit(submit);
    EXPECT_TRUE(submit.used) << "what the delegate marks comes back to the engine";
    platform::engine::PointerEventData up;
    listener->OnPointerUp(up);  // no delegate: nothing happens
    EXPECT_EQ(EventsCall("Heard"), "click button 7,1;move -1;submit");

    platform::engine::PointerEventData drag;
    EXPECT_THROW(listener->OnDrag(drag), std::exception) << "a delegate's failure reaches the event's sender";

    EXPECT_EQ(EventsCall("RaiseFromGame", {Face(button)}), "True|refused");
    EXPECT_EQ(EventsCall("Heard"), "click button 3,2;submit");
    EXPECT_EQ(EventsCall("Unattached"), "True|True");
}

TEST_F(FacesOnMono, GameCodeFindsACircleImageAndChangesItsSettingsAndHitTest) {
    platform::engine::SceneObject& dial = player().CreateObject("dial");
    auto call = [&](const char* r_method, std::vector<Value> r_args) {
        Value result = ClrController::CallFunction("GAME.CircleDemo", r_method, {}, r_args);
        return result.TryText() ? *result.TryText() : "<none>";
    };
    EXPECT_EQ(call("Configure", {Face(dial)}), "none");
    auto& image = dial.AddComponent<GAME::CircleImage>();
    image.rectTransform.size = {100.0f, 100.0f};
    image.rectTransform.screenPosition = {300.0f, 200.0f};
    EXPECT_EQ(call("Configure", {Face(dial)}), "100|1|False|True|7,True|True");
    EXPECT_EQ(image.segements, 12);
    EXPECT_FLOAT_EQ(image.showPercent, 0.25f);
    EXPECT_TRUE(image.accurateRaycast);
    image.Rebuild();
    EXPECT_EQ(call("Hit", {Face(dial), Value(320.0f), Value(210.0f)}), "True");
    EXPECT_EQ(call("Hit", {Face(dial), Value(348.0f), Value(248.0f)}), "False") << "outside the disc";
}

std::string ServicesCall(const char* r_method) {
    Value result = ClrController::CallFunction("GAME.ServicesDemo", r_method, {}, {});
    return result.TryText() ? *result.TryText() : "<none>";
}

TEST_F(FacesOnMono, GameServicesOnTheLifecycleBasesAreMadeOnceTickedAndReleased) {
    EXPECT_EQ(ServicesCall("Touch"), "True|1|GAME.Warden|True|1");
    platform::engine::SceneObject* holder = player().Find("GAME.Warden");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->persistent());
    for (int i = 0; i < 3; ++i) player().RunFrame(0.016f);
    EXPECT_EQ(ServicesCall("Read"), "3|3|0");

    ServicesCall("Release");
    player().RunFrame(0.016f);
    EXPECT_EQ(ServicesCall("Read"), "0|3|1") << "a fresh singleton; the persistent object was destroyed";
    EXPECT_EQ(ServicesCall("Touch"), "True|1|GAME.Warden|True|2");
}

TEST_F(FacesOnMono, GameCodeRunsRowsOfTheHostsCallTable) { EXPECT_EQ(Call("Table"), "True|8|3,3|False,True|True"); }

// A table answering the build configuration's text.
class ConfigTable final : public InterClassHelper::IAdaptor {
public:
    InterClassHelper::Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                                       const core::Value&, std::span<const core::Value>) override {
        if (r_class_name != "GAME.NativeConfig") return {};
        if (r_method_name == "IsTestMode") return {true, core::Value(true)};
        if (r_method_name != "GetValue") return {};
        return {true,
                core::Value(std::string(R"({"m_seedUrl":"https://seed/","m_seedName":"seed.txt","m_secret":"key",)"
                                        R"("m_scheme":"game","m_version_android":12,"m_apkVersion_android":"1.2",)"
                                        R"("m_apkBuildNumber_android":7,"m_versionType":"Release","m_usePdb":false,)"
                                        R"("m_assetbundleFolder":"ab","m_prefix":"rel2"})"))};
    }
};

TEST_F(FacesOnMono, GameCodeReadsTheBuildConfigurationButNotItsSeedKey) {
    InterClassHelper::SetAdaptor(std::make_shared<ConfigTable>());
    GAME::NativeConfig::DestroySelf();
    EXPECT_EQ(Call("Config"), "https://seed/|seed.txt|game|release2|12|1.2|7|False|ab|rel2|True|True|True");
    const platform::clr::Domain& domain = ClrController::appDomain();
    EXPECT_FALSE(domain.FindMethod(domain.FindType("GAME.NativeConfig"), "get_secret", 0));
    GAME::NativeConfig::DestroySelf();
}

std::string JsonCall(const char* r_method, const std::vector<Value>& r_args = {}) {
    Value result = ClrController::CallFunction("GAME.JsonNodesDemo", r_method, {}, r_args);
    return result.TryText() ? *result.TryText() : "<none>";
}

TEST_F(FacesOnMono, GameCodeReadsJsonNodesWithMissingMembersReadingAsEmpty) {
    EXPECT_EQ(JsonCall("Read", {Value(std::string(R"({"name":"中文 \"x\"","level":"7","rate":0.5,"vip":true,)"
                                                  R"("items":[{"id":1},{"id":2}]})"))}),
              "中文 \"x\"|7|0.5|True|2|2|True|0|0|False|name,level,rate,vip,items|True");
    EXPECT_EQ(JsonCall("Build"), R"({"title":"say \"hi\"","count":"4","on":"true","list":["1.5",{}]}|4)")
        << "a member set again keeps its place; every leaf is written quoted";
}

TEST_F(FacesOnMono, TextThatIsNoJsonIsRefusedAndDeepNestingDoesNotExhaustTheStack) {
    const char* refused[] = {"{", "{\"a\":}", "[1,]", "{\"a\" 1}", "nul", "\"open", "{} x"};
    for (const char* text : refused) EXPECT_EQ(JsonCall("Refuse", {Value(std::string(text))}), "refused") << text;
    EXPECT_EQ(JsonCall("Refuse", {Value(std::string(100000, '['))}), "refused");
    EXPECT_EQ(JsonCall("Refuse", {Value(std::string(" [1, 2.5e3, null, false] "))}), "parsed");
}

TEST_F(FacesOnMono, TryGetValueAnswersACopyOfObjectAndArrayMembersOnly) {
    GAME::ServerUrlInfomation::ResetForTesting();
    ASSERT_TRUE(GAME::ServerUrlInfomation::Load(
        R"({"downloadAB":"http://ab","downloadABFolder":"http://f","subver":"3","ab_andr":0,"rooms":[{"h":"a"},{"h":"b"}]})"));
    EXPECT_EQ(JsonCall("ServerValues"), "True|2|a|False|True|False|True") << "game code changed its copy only";
    GAME::ServerUrlInfomation::ResetForTesting();
}

TEST_F(FacesOnMono, WithoutPlatformsReferringParametersAreEmptyObjectsAndNotificationsAreRefused) {
    EXPECT_EQ(JsonCall("Platformless"), "True|0|{}|False|False");
}

}  // namespace
