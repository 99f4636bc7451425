// Interpreted code on the embedded Mono using the platform bridges (managed/fixtures/Bridges.cs),
// with the JVM started after Mono and the Java stand-ins of the app's side. One process per case
// (CTest).
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridges/AlertDialogInter.h"
#include "bridges/AndroidActivity.h"
#include "bridges/AppleInter.h"
#include "bridges/BranchIO.h"
#include "bridges/GamePlatform.h"
#include "bridges/GoogleInter.h"
#include "bridges/ImagePickerInter.h"
#include "bridges/InAppReviewInter.h"
#include "bridges/LineInter.h"
#include "bridges/LocationMgr.h"
#include "bridges/MediaRecorder.h"
#include "bridges/PushNotification.h"
#include "bridges/UINativeTipsInter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/clr/Runtime.h"
#include "platform/engine/BuiltinTemplates.h"
#include "platform/engine/SceneObject.h"
#include "platform/jvm/JvmRuntime.h"
#include "scripthost/ClrController.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/TestImages.h"

namespace {

using IL::ClrController;
using platform::clr::Value;
using platform::java::JavaValue;

constexpr const char* kDemo = "GAME.BridgesDemo";

class BridgesOnMono : public contenttest::ContentTest {
protected:
    BridgesOnMono() {
        platform::clr::Runtime::Start();
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
        GAMEPLATFORM::GamePlatform::Reset();
        GAMEPLATFORM::AlertDialogInter::Reset();
        GAMEPLATFORM::InAppReviewInter::Reset();
    }
    ~BridgesOnMono() override {
        platform::java::SetCurrent(nullptr);
        GAME::InterClassHelper::SetAdaptor(nullptr);
    }

    // The JVM, second after Mono.
    platform::java::JavaBridge& StartJava() {
        platform::java::JavaBridge& java = platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}});
        platform::java::SetCurrent(&java);
        return java;
    }
    static void DrainUiThread(platform::java::JavaBridge& r_java) {
        std::promise<void> ran;
        GAMEPLATFORM::AndroidActivity::RunOnUiThread(r_java, GAMEPLATFORM::AndroidActivity::Current(r_java),
                                                     [&] { ran.set_value(); });
        ran.get_future().wait();
    }
    static std::string Result(const std::string& r_name) { return Call("Result", {Value(r_name)}); }
    static std::string Call(const char* r_function, std::vector<Value> r_args = {}) {
        Value result = ClrController::CallFunction(kDemo, r_function, {}, r_args);
        return result.TryText() ? *result.TryText() : "<none>";
    }
};

TEST_F(BridgesOnMono, DeviceServicesAndTheRegionComeFromThePlugIn) {
    StartJava();
    EXPECT_EQ(Call("Device"), "Corvan|1.0.0|100|True|TW|zh-Hant-TW");
    EXPECT_EQ(Call("Icon"), "none");
    EXPECT_EQ(Call("Failure", {Value(std::string("ShareUrl"))}), "none");
}

TEST_F(BridgesOnMono, WithoutAJavaSideTheOperationsFailWithTheirOwnExceptionKinds) {
    platform::java::SetCurrent(nullptr);
    EXPECT_EQ(Call("Failure", {Value(std::string("ShareUrl"))}),
              "System.NotSupportedException: GAMEPLATFORM.GamePlatform.ShareUrl不支持平台Android");
    EXPECT_EQ(Call("Failure", {Value(std::string("GetAppIcon"))}),
              "System.NotImplementedException: GAMEPLATFORM.GamePlatform.GetAppIcon不支持平台Android");
    EXPECT_EQ(Call("Failure", {Value(std::string("RestartApplication"))}),
              "System.PlatformNotSupportedException: Operation is not supported on this platform.");
    EXPECT_NE(Call("Failure", {Value(std::string("GetCountryCode"))}).find("System.Exception: no Java runtime"),
              std::string::npos);
}

TEST_F(BridgesOnMono, AnAwaitedDialogResumesOnTheMainThreadWithTheButtonPressed) {
    platform::java::JavaBridge& java = StartJava();
    Call("ShowDialog", {Value(std::string("first")), Value(std::string("更新"))});
    Call("ShowDialog", {Value(std::string("second")), Value(std::string("again"))});
    ASSERT_TRUE(FramesUntil([] { return !Result("second").empty(); }));
    EXPECT_EQ(Result("second"), "POSITION");  // one dialog at a time
    DrainUiThread(java);
    // The press comes on the UI thread; the awaiting routine resumes on the main thread, in a frame.
    std::thread ui([&] {
        const JavaValue neutral[] = {std::int32_t{-3}};
        EXPECT_TRUE(std::get<bool>(java.CallStatic("android.app.AlertDialog", "press", "(I)Z", neutral)));
    });
    ui.join();
    EXPECT_EQ(Result("first"), "");
    ASSERT_TRUE(FramesUntil([] { return !Result("first").empty(); }));
    EXPECT_EQ(Result("first"), "NEUTRA");
}

TEST_F(BridgesOnMono, TheReviewAnswersOnceAProcess) {
    StartJava();
    Call("Review", {Value(std::string("first"))});
    Call("Review", {Value(std::string("second"))});
    ASSERT_TRUE(FramesUntil([] { return !Result("first").empty() && !Result("second").empty(); }));
    EXPECT_EQ(Result("first"), "True");
    EXPECT_EQ(Result("second"), "False");
}

TEST_F(BridgesOnMono, InterpretedListenersHearThePlugInOnItsOwnThreads) {
    platform::java::JavaBridge& java = StartJava();
    GAME::PushNotification::Reset();
    GAME::BranchIO::Reset();
    Call("Listen");
    EXPECT_EQ(Result("url"), "https://corvan.app.link/invite||0");
    const JavaValue token[] = {std::string("fcm"), std::int32_t{0}, JavaValue()};
    java.CallStatic("com.corvan.game.PushNotification", "token", "(Ljava/lang/String;ILjava/lang/String;)V", token);
    EXPECT_EQ(Result("token"), "fcm 0 ");
    const JavaValue message[] = {std::string("{\"gift\":1}"), std::int32_t{1}};
    EXPECT_TRUE(std::get<bool>(
        java.CallStatic("com.corvan.game.PushNotification", "message", "(Ljava/lang/String;I)Z", message)));
    EXPECT_EQ(Result("message"), "BACKGROUND {\"gift\":1}");
    const JavaValue failing[] = {std::string("throw"), std::int32_t{0}};
    EXPECT_FALSE(std::get<bool>(
        java.CallStatic("com.corvan.game.PushNotification", "message", "(Ljava/lang/String;I)Z", failing)));
    EXPECT_TRUE(log().Contains("listener failure"));
    const JavaValue json[] = {std::string("{\"room\":\"7\"}")};
    java.CallStatic("com.corvan.game.BranchIO", "initFinished", "(Ljava/lang/String;)V", json);
    EXPECT_EQ(Result("params"), "{\"room\":\"7\"}");
}

TEST_F(BridgesOnMono, AnAwaitedPositionResumesWithTheReading) {
    platform::java::JavaBridge& java = StartJava();
    GAME::LocationMgr::Reset();
    GAME::LocationMgr::OnInitialize();
    Call("Locate", {Value(std::string("a"))});
    Call("Locate", {Value(std::string("b"))});
    std::thread plugIn([&] {
        const JavaValue json[] = {std::string(R"({"success":true,"latitude":25.5,"longitude":121.25})")};
        java.CallStatic("com.corvan.game.LocationMgr", "locate", "(Ljava/lang/String;)V", json);
    });
    plugIn.join();
    ASSERT_TRUE(FramesUntil([] { return !Result("b").empty(); }));
    EXPECT_EQ(Result("a"), "True 25.5 121.25");
    EXPECT_EQ(Result("b"), "True 25.5 121.25");
}

TEST_F(BridgesOnMono, AnAwaitedPictureResumesWithItsTexture) {
    platform::java::JavaBridge& java = StartJava();
    GAME::ImagePickerInter::Reset();
    const std::string picture = DataPath() + "/picked.png";
    std::ofstream(picture, std::ios::binary) << testsupport::PngBytes(4, 3);
    Call("Pick", {Value(std::string("picked"))});
    std::thread plugIn([&] {
        const JavaValue answer[] = {std::int32_t{0}, picture};
        java.CallStatic("com.corvan.game.ImagePickerActivity", "pick", "(ILjava/lang/String;)V", answer);
    });
    plugIn.join();
    ASSERT_TRUE(FramesUntil([] { return !Result("picked").empty(); }));
    EXPECT_EQ(Result("picked"), "4x3");
}

TEST_F(BridgesOnMono, InterpretedCodeRecordsAndPlaysAVoice) {
    platform::java::JavaBridge& java = StartJava();
    GAME::MediaRecorder::Reset();
    GAME::MediaRecorder::SetMinDuration(0);
    GAME::MediaRecorder::OnInitialize();
    Call("Record", {Value(std::string("voice"))});
    const JavaValue yes[] = {true};
    std::thread([&] { java.CallStatic("com.corvan.game.MediaRecorder", "authorize", "(Z)V", yes); }).join();
    ASSERT_TRUE(FramesUntil([] { return !Result("allowed").empty(); }));
    EXPECT_EQ(Result("allowed"), "True 20 .amr");
    const std::string full = GAME::MediaRecorder::path() + "/voice.amr";
    java.CallStatic("com.corvan.game.MediaRecorder", "finishRecord", "(Z)V", yes);
    EXPECT_EQ(Result("recorded"), full);
    Call("Play", {Value(full)});
    java.CallStatic("com.corvan.game.MediaRecorder", "finishPlay", "(Z)V", yes);
    EXPECT_EQ(Result("played"), "True");
    GAME::MediaRecorder::Reset();
}

TEST_F(BridgesOnMono, TheTipsPanelAnswersItsAwaitingRoutineAtThePress) {
    using platform::engine::SceneObject;
    platform::engine::BuiltinTemplates::Register(
        std::string(GAME::UINativeTipsInter::TEMPLATE), [this](SceneObject& r_parent) -> SceneObject& {
            SceneObject& root = player().CreateObject("UINativeTips");
            root.SetParent(&r_parent);
            auto& tips = root.AddComponent<GAME::UINativeTipsInter>();
            tips.m_caption = &root.AddComponent<platform::engine::Text>();
            tips.m_button_positive = &root.AddComponent<platform::engine::Button>();
            SceneObject& label = player().CreateObject("Label");
            label.SetParent(&root);
            tips.m_caption_positive = &label.AddComponent<platform::engine::Text>();
            tips.m_caption_positive->text = "OK";
            return root;
        });
    player().CreateObject("Dialogs").SetTag("UI_PARENT_DIALOG");
    Call("Tip", {Value(std::string("tip")), Value(std::string("hello"))});
    Call("Tip", {Value(std::string("dropped")), Value(std::string("again"))});
    EXPECT_EQ(Result("dropped"), "False");
    ASSERT_NE(GAME::UINativeTipsInter::instance(), nullptr);
    EXPECT_EQ(GAME::UINativeTipsInter::instance()->m_caption->text, "hello");
    GAME::UINativeTipsInter::instance()->m_button_positive->Click();
    EXPECT_EQ(Result("tip"), "True");
    Call("TipAction", {Value(std::string("action")), Value(std::string("retry"))});
    EXPECT_EQ(GAME::UINativeTipsInter::instance()->m_caption_positive->text, "重試");
    GAME::UINativeTipsInter::instance()->m_button_positive->Click();
    EXPECT_EQ(Result("action"), "confirmed");
    platform::engine::BuiltinTemplates::ResetForTesting();
}

}  // namespace

namespace {

class SignInOnMono : public BridgesOnMono {
protected:
    SignInOnMono() {
        GAME::GoogleInter::Reset();
        GAME::LineInter::Reset();
        GAME::AppleInter::Reset();
    }
};

TEST_F(SignInOnMono, AwaitedBillingAndPurchasesResumeWithTheStoresAnswers) {
    platform::java::JavaBridge& java = StartJava();
    Call("Billing", {Value(std::string("billing"))});
    const JavaValue notNull[] = {false};
    std::thread plugIn([&] { java.CallStatic("com.corvan.game.GoogleInAppBilling", "products", "(Z)V", notNull); });
    plugIn.join();
    ASSERT_TRUE(FramesUntil([] { return !Result("billing").empty(); }));
    EXPECT_EQ(Result("billing"), "True 2 NT$30 30000000 True True");

    Call("Purchase", {Value(std::string("purchase"))});
    const JavaValue answer[] = {std::int32_t{0}, std::int32_t{0},
                                std::string(R"({"orderId":"GPA.7","quantity":3,"acknowledged":true})")};
    java.CallStatic("com.corvan.game.GoogleInAppBilling", "purchase", "(IILjava/lang/String;)V", answer);
    ASSERT_TRUE(FramesUntil([] { return !Result("purchase").empty(); }));
    EXPECT_EQ(Result("purchase"), "0 GPA.7 3 True");
}

TEST_F(SignInOnMono, AwaitedSignInsResumeWithTheirRecords) {
    platform::java::JavaBridge& java = StartJava();
    Call("GoogleSignIn", {Value(std::string("google"))});
    const JavaValue account[] = {std::int32_t{0}, true, JavaValue()};
    java.CallStatic("com.corvan.game.GoogleAuth", "signIn", "(IZLjava/lang/String;)V", account);
    ASSERT_TRUE(FramesUntil([] { return !Result("google").empty(); }));
    EXPECT_EQ(Result("google"), "SUCCESS 林小明 ");

    Call("LineLogin", {Value(std::string("line"))});
    const JavaValue json[] = {std::string(R"({"userID":"U1","accessToken":"at-secret"})")};
    java.CallStatic("com.corvan.game.Line", "login", "(Ljava/lang/String;)V", json);
    ASSERT_TRUE(FramesUntil([] { return !Result("line").empty(); }));
    EXPECT_EQ(Result("line"),
              "0 U1 errorCode=0,errorMessage=,accessToken=,userID=U1,displayName=,pictureUrl=,statusMessage=");

    Call("AppleSignIn", {Value(std::string("apple"))});
    ASSERT_TRUE(FramesUntil([] { return !Result("apple").empty(); }));
    EXPECT_EQ(
        Result("apple"),
        "error=UNKOWN,user=,token= NO_APPLE_PAY False False "
        "基本描述=d,支付id=gem.1,地区编码=,本地价格=1.5,语言代码=,国家代码=,货币代码=,货币符号=,本地标题=,本地描述=");
    EXPECT_TRUE(log().Contains("GAME.AppleInter.OnInitialize throw exception")) << "no id array";
}

}  // namespace
