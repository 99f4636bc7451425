// The bridges against a real JVM with the Java stand-ins of the app's side. Each case runs in a
// process of its own (CTest), which starts its one JVM.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "bridges/AlertDialog.h"
#include "bridges/AndroidActivity.h"
#include "bridges/CurrentRegion.h"
#include "bridges/GamePlatform.h"
#include "bridges/InAppReview.h"
#include "bridges/Toast.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/bridges/BridgeFixture.h"

namespace {

using GAMEPLATFORM::AlertDialog;
using GAMEPLATFORM::GamePlatform;
using Result = GAMEPLATFORM::AlertDialogResult;
using platform::java::JavaValue;

constexpr const char* kStandIn = "com.corvan.game.StandIn";

class BridgesJvmTest : public bridgetest::BridgeTest {
protected:
    BridgesJvmTest() : m_java(platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}})) {
        platform::java::SetCurrent(&m_java);
        m_java.CallStatic(kStandIn, "reset", "()V", {});
    }
    ~BridgesJvmTest() override { platform::java::SetCurrent(nullptr); }

    // What the stand-ins were asked since the last look.
    std::string Events() {
        return std::get<std::string>(m_java.CallStatic(kStandIn, "take", "()Ljava/lang/String;", {}));
    }
    // Waits until the UI thread ran what was handed to it so far (it runs work in order).
    void DrainUiThread() {
        std::promise<void> ran;
        GAMEPLATFORM::AndroidActivity::RunOnUiThread(m_java, GAMEPLATFORM::AndroidActivity::Current(m_java),
                                                     [&] { ran.set_value(); });
        ran.get_future().wait();
    }
    void Answer(const char* r_key, const char* r_method, const char* r_signature, JavaValue r_value) {
        const JavaValue args[] = {std::string(r_key), std::move(r_value)};
        m_java.CallStatic(kStandIn, r_method, r_signature, args);
    }
    bool Press(std::int32_t r_which) {
        const JavaValue which[] = {r_which};
        return std::get<bool>(m_java.CallStatic("android.app.AlertDialog", "press", "(I)Z", which));
    }

    platform::java::JavaBridge& m_java;
};

TEST_F(BridgesJvmTest, DeviceServicesAnswerFromThePlugIn) {
    EXPECT_EQ(GamePlatform::GetUUID(), "5f0c7a52-0d1e-4c43-9f55-1b2f3a4c5d6e");
    EXPECT_EQ(GamePlatform::GetDeviceBrand(), "Corvan");
    EXPECT_EQ(GamePlatform::GetApplicationVersion(), "1.0.0");
    EXPECT_EQ(GamePlatform::GetApplicationBuildNumber(), 100);
    EXPECT_TRUE(GamePlatform::IsHour24());
    const std::string text = "复制 😀";
    EXPECT_TRUE(GamePlatform::CopyToClipboard(&text));
    EXPECT_EQ(GamePlatform::GetClipboardText(), text);
    GamePlatform::Vibrate(GAMEPLATFORM::IOSVibrateStyle::UIImpactFeedbackStyleMedium, 45);
    EXPECT_EQ(GamePlatform::GetAppIcon(), nullptr);  // the plug-in has no icon bytes
    EXPECT_EQ(Events(), "CopyToClipboard(复制 😀)|Vibrate(45)");

    const JavaValue osVersion[] = {std::string("GetOSVersion")};
    m_java.CallStatic(kStandIn, "answerNull", "(Ljava/lang/String;)V", osVersion);
    Answer("GetUUID", "answerText", "(Ljava/lang/String;Ljava/lang/String;)V", std::string());
    EXPECT_FALSE(GamePlatform::GetOSVersion().empty());
    EXPECT_NE(GamePlatform::GetUUID(), "");

    const JavaValue why[] = {std::string("CopyToClipboard"), std::string("clipboard service gone")};
    m_java.CallStatic(kStandIn, "fail", "(Ljava/lang/String;Ljava/lang/String;)V", why);
    EXPECT_FALSE(GamePlatform::CopyToClipboard(&text));
    EXPECT_TRUE(m_log.Contains("clipboard service gone"));
}

TEST_F(BridgesJvmTest, TheRegionComesFromTheActivitysLocale) {
    EXPECT_EQ(GAME::CurrentRegion::GetCountryCode(), "TW");
    EXPECT_EQ(GAME::CurrentRegion::GetLanguageCode(), "zh-Hant-TW");
}

TEST_F(BridgesJvmTest, ADialogIsBuiltOnTheUiThreadAndAnswersTheButtonPressed) {
    auto task = AlertDialog::Create()->Title("更新")->Caption("new version")->Negative("no")->Neutra("later")->Show();
    DrainUiThread();
    EXPECT_EQ(Events(),
              "Builder(com.corvan.game)|getIdentifier(app_icon,mipmap,com.corvan.game)|setIcon(2131558401)|"
              "setTitle(更新)|setMessage(new version)|setNegativeButton(no)|setNeutralButton(later)|create|show");
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(AlertDialog::Create()->Show().Result(), Result::POSITION);  // one at a time
    ASSERT_TRUE(Press(-3));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), Result::NEUTRA);

    auto next = AlertDialog::Create()->Title("t")->Show();
    DrainUiThread();
    EXPECT_NE(Events().find("setPositiveButton(ok)"), std::string::npos);
    ASSERT_TRUE(Press(-1));
    EXPECT_EQ(next.Result(), Result::POSITION);

    auto cancelled = AlertDialog::Create()->Negative("no")->Show();
    DrainUiThread();
    m_java.CallStatic("android.app.AlertDialog", "cancelShown", "()V", {});
    EXPECT_EQ(cancelled.Result(), Result::NEGATIVE);
}

TEST_F(BridgesJvmTest, ADialogThatCannotBeShownFreesTheSlot) {
    Answer("AlertDialog.create", "fail", "(Ljava/lang/String;Ljava/lang/String;)V",
           std::string("android.view.WindowManager$BadTokenException"));
    auto task = AlertDialog::Create()->Title("t")->Show();
    DrainUiThread();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), Result::POSITION);
    EXPECT_TRUE(m_log.Contains("BadTokenException"));
    m_java.CallStatic(kStandIn, "reset", "()V", {});
    auto next = AlertDialog::Create()->Title("u")->Show();
    DrainUiThread();
    EXPECT_FALSE(next.IsCompleted());
    EXPECT_TRUE(Press(-1));
    EXPECT_EQ(next.Result(), Result::POSITION);
}

TEST_F(BridgesJvmTest, AToastIsShownLongOnTheUiThread) {
    GAMEPLATFORM::Toast::Show("已保存");
    DrainUiThread();
    EXPECT_EQ(Events(), "Toast(已保存,1)");
}

TEST_F(BridgesJvmTest, TheReviewAnswerComesOnThePlugInsThreadOncePerProcess) {
    Answer("InAppReview.hold", "answerBool", "(Ljava/lang/String;Z)V", true);
    auto first = GAMEPLATFORM::InAppReview::Show();
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(GAMEPLATFORM::InAppReview::Show().Result());
    const JavaValue zero[] = {std::int32_t{0}};
    m_java.CallStatic("com.corvan.game.InAppReview", "reply", "(I)V", zero);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(first.Result());
    EXPECT_FALSE(GAMEPLATFORM::InAppReview::Show().Result());
    EXPECT_EQ(Events(), "InAppReview.Show");
}

TEST_F(BridgesJvmTest, AReviewAnsweredAtOnceCompletesTrue) {
    auto review = GAMEPLATFORM::InAppReview::Show();
    ASSERT_TRUE(review.IsCompleted());
    EXPECT_TRUE(review.Result());
}

}  // namespace
