// Dialogs, toasts and the review request: the pending-request rules against the in-memory Java
// side, whose UI thread runs when the test pumps it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "bridges/AlertDialog.h"
#include "bridges/AlertDialogInter.h"
#include "bridges/InAppReview.h"
#include "bridges/InAppReviewInter.h"
#include "bridges/Toast.h"
#include "platform/java/FakeJavaBridge.h"
#include "tests/bridges/BridgeFixture.h"

namespace {

using GAMEPLATFORM::AlertDialog;
using GAMEPLATFORM::AlertDialogInter;
using GAMEPLATFORM::InAppReview;
using Result = GAMEPLATFORM::AlertDialogResult;
using platform::java::FakeJavaBridge;
using platform::java::JavaException;
using platform::java::JavaValue;

constexpr const char* kClick = "android.content.DialogInterface$OnClickListener";
constexpr const char* kCancel = "android.content.DialogInterface$OnCancelListener";
constexpr const char* kReview = "com.corvan.game.InAppReview$OnListener";

class DialogsTest : public bridgetest::BridgeTest {
protected:
    void WithJava() {
        m_java = std::make_unique<FakeJavaBridge>();
        m_java->SetStaticField("com.corvan.game.GameActivity", "currentActivity",
                               m_java->NewObject("android.app.Activity", "()V", {}));
        m_java->SetStaticField("android.content.DialogInterface", "BUTTON_NEGATIVE", std::int32_t{-2});
        m_java->SetStaticField("android.content.DialogInterface", "BUTTON_NEUTRAL", std::int32_t{-3});
        m_java->SetStaticField("android.widget.Toast", "LENGTH_LONG", std::int32_t{1});
        m_java->OnMethod("getResources", [this](auto&, auto) {
            return JavaValue(m_java->NewObject("android.content.res.Resources", "()V", {}));
        });
        m_java->OnMethod("getIdentifier", [](auto&, auto) { return JavaValue(std::int32_t{0}); });
        m_java->OnMethod("create", [this](auto&, auto) {
            return JavaValue(m_java->NewObject("android.app.AlertDialog", "()V", {}));
        });
    }
    // The builder's calls, each with its text argument when it has one.
    std::vector<std::string> Built() const {
        std::vector<std::string> built;
        for (const auto& call : m_java->Calls()) {
            if (call.method.rfind("set", 0) != 0 && call.method != "show") continue;
            std::string line = call.method;
            if (!call.args.empty())
                if (auto* text = std::get_if<std::string>(&call.args[0])) line += "(" + *text + ")";
            built.push_back(line);
        }
        return built;
    }

    std::unique_ptr<FakeJavaBridge> m_java;
};

TEST_F(DialogsTest, WithoutTheImplementationEveryFacadeAnswersItsDefault) {
    auto dialog = AlertDialog::Create()->Title("t")->Show();
    ASSERT_TRUE(dialog.IsCompleted());
    EXPECT_EQ(dialog.Result(), Result::POSITION);
    auto review = InAppReview::Show();
    ASSERT_TRUE(review.IsCompleted());
    EXPECT_FALSE(review.Result());
    GAMEPLATFORM::Toast::Show("nothing");
    // Without their Java side the rows are there and fail, each with the table's failure line.
    for (const char* row :
         {"GAMEPLATFORM.AlertDialogInter.Show", "GAMEPLATFORM.InAppReviewInter.Show", "GAMEPLATFORM.ToastInter.Show"})
        EXPECT_TRUE(m_log.Contains(std::string(row) + " throw exception : \n")) << row;
    EXPECT_TRUE(m_log.Contains("没有Java端，无法调用GAMEPLATFORM.ToastInter.Show"));
    GAME::InterClassHelper::SetAdaptor(nullptr);  // no table at all
    EXPECT_EQ(AlertDialog::Create()->Show().Result(), Result::POSITION);
    EXPECT_FALSE(InAppReview::Show().Result());
}

TEST_F(DialogsTest, TheBuilderShowsTheGivenTextsAndButtonsInOrder) {
    struct Case {
        std::function<std::shared_ptr<AlertDialog>()> build;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {[] { return AlertDialog::Create()->Title("标题")->Caption("body"); },
         {"setIcon", "setTitle(标题)", "setMessage(body)", "setPositiveButton(ok)", "setOnCancelListener", "show"}},
        {[] { return AlertDialog::Create()->Negative("no"); },
         {"setIcon", "setNegativeButton(no)", "setOnCancelListener", "show"}},
        {[] { return AlertDialog::Create()->Neutra("later")->Negative("no")->Positive("a")->Positive("yes"); },
         {"setIcon", "setPositiveButton(yes)", "setNegativeButton(no)", "setNeutralButton(later)",
          "setOnCancelListener", "show"}},
    };
    for (const auto& c : cases) {
        WithJava();
        auto task = c.build()->Show();
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_TRUE(Built().empty()) << "built off the UI thread";
        EXPECT_EQ(m_java->PumpUiThread(), 1);
        EXPECT_EQ(Built(), c.expected);
        m_java->InvokeProxy(kClick, "onClick", {JavaValue(), std::int32_t{-1}});
        EXPECT_EQ(task.Result(), Result::POSITION);
        m_java.reset();
    }
}

TEST_F(DialogsTest, TheButtonPressedIsTheAnswerAndFreesTheSlot) {
    WithJava();
    const std::pair<std::int32_t, Result> presses[] = {
        {-1, Result::POSITION}, {-2, Result::NEGATIVE}, {-3, Result::NEUTRA}, {7, Result::POSITION}};
    for (const auto& [which, expected] : presses) {
        auto task = AlertDialog::Create()->Positive("a")->Negative("b")->Neutra("c")->Show();
        m_java->PumpUiThread();
        // The UI thread's press arrives on another thread than the request.
        std::thread ui([&, which = which] { m_java->InvokeProxy(kClick, "onClick", {JavaValue(), which}); });
        ui.join();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result(), expected) << which;
        EXPECT_FALSE(AlertDialogInter::Pending());
    }
}

TEST_F(DialogsTest, ASecondDialogWhileOneIsOpenAnswersPositionAndShowsNothing) {
    WithJava();
    auto first = AlertDialog::Create()->Title("1")->Show();
    auto second = AlertDialog::Create()->Title("2")->Show();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), Result::POSITION);
    EXPECT_EQ(m_java->PumpUiThread(), 1);
    m_java->InvokeProxy(kClick, "onClick", {JavaValue(), std::int32_t{-2}});
    EXPECT_EQ(first.Result(), Result::NEGATIVE);
    auto third = AlertDialog::Create()->Title("3")->Show();
    EXPECT_FALSE(third.IsCompleted());
    EXPECT_EQ(m_java->PumpUiThread(), 1);
}

TEST_F(DialogsTest, ALostDialogFreesTheSlotInsteadOfSilencingEveryLaterOne) {
    WithJava();
    // Closed without a button (back key, touch outside).
    auto cancelled = AlertDialog::Create()->Title("c")->Show();
    m_java->PumpUiThread();
    m_java->InvokeProxy(kCancel, "onCancel", {JavaValue()});
    EXPECT_EQ(cancelled.Result(), Result::NEGATIVE);

    // Failing while built on the UI thread.
    m_java->OnMethod("create", [](auto&, auto) -> JavaValue { throw JavaException("android.view.WindowLeaked"); });
    auto broken = AlertDialog::Create()->Title("b")->Show();
    m_java->PumpUiThread();
    ASSERT_TRUE(broken.IsCompleted());
    EXPECT_EQ(broken.Result(), Result::POSITION);
    EXPECT_TRUE(m_log.Contains("android.view.WindowLeaked"));

    // Failing before the hand-over (no activity): the table logs it, the caller gets POSITION.
    m_java->SetStaticField("com.corvan.game.GameActivity", "currentActivity", JavaValue());
    auto lost = AlertDialog::Create()->Title("l")->Show();
    EXPECT_EQ(lost.Result(), Result::POSITION);
    m_java->PumpUiThread();
    EXPECT_FALSE(AlertDialogInter::Pending());
}

TEST_F(DialogsTest, ACallbackThatFailsIsLoggedAndNeverCrossesIntoJava) {
    WithJava();
    auto task = AlertDialog::Create()->Show();
    m_java->PumpUiThread();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        m_java->InvokeProxy(kClick, "onClick", {JavaValue(), std::string("not an int")})));
    EXPECT_TRUE(m_log.Contains("AlertDialogInter.OnClickListener.onClick failed"));
    EXPECT_FALSE(task.IsCompleted());
}

TEST_F(DialogsTest, AToastIsALongOneMadeOnTheUiThread) {
    WithJava();
    m_java->OnStatic("android.widget.Toast", "makeText",
                     [this](auto) { return JavaValue(m_java->NewObject("android.widget.Toast", "()V", {})); });
    GAMEPLATFORM::Toast::Show("保存しました");
    EXPECT_TRUE(m_java->CallsTo("makeText").empty());
    EXPECT_EQ(m_java->PumpUiThread(), 1);
    auto made = m_java->CallsTo("makeText");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].signature, "(Landroid/content/Context;Ljava/lang/CharSequence;I)Landroid/widget/Toast;");
    EXPECT_EQ(std::get<std::string>(made[0].args[1]), "保存しました");
    EXPECT_EQ(std::get<std::int32_t>(made[0].args[2]), 1);
    EXPECT_EQ(m_java->CallsTo("show").size(), 1u);
}

TEST_F(DialogsTest, OnlyTheFirstReviewRequestOfTheProcessReachesThePlugIn) {
    WithJava();
    const std::pair<std::int32_t, bool> answers[] = {{0, false}, {1, true}, {-5, true}};
    for (const auto& [answer, expected] : answers) {
        GAMEPLATFORM::InAppReviewInter::Reset();  // a fresh process
        auto first = InAppReview::Show();
        auto second = InAppReview::Show();
        ASSERT_TRUE(second.IsCompleted());
        EXPECT_FALSE(second.Result());
        m_java->InvokeProxy(kReview, "onCallback", {answer});
        EXPECT_EQ(first.Result(), expected) << answer;
        auto later = InAppReview::Show();
        ASSERT_TRUE(later.IsCompleted());
        EXPECT_FALSE(later.Result());
    }
    EXPECT_EQ(m_java->CallsTo("Show").size(), 3u);
}

TEST_F(DialogsTest, AReviewRequestThePlugInRefusedDoesNotUseUpTheProcess) {
    WithJava();
    bool refuse = true;
    m_java->OnStatic("com.corvan.game.InAppReview", "Show", [&](auto) -> JavaValue {
        if (refuse) throw JavaException("java.lang.IllegalStateException: no store");
        return {};
    });
    EXPECT_FALSE(InAppReview::Show().Result());
    EXPECT_TRUE(m_log.Contains("GAMEPLATFORM.InAppReviewInter.Show throw exception"));
    refuse = false;
    auto retried = InAppReview::Show();
    EXPECT_FALSE(retried.IsCompleted());
    m_java->InvokeProxy(kReview, "onCallback", {std::int32_t{1}});
    EXPECT_TRUE(retried.Result());
}

}  // namespace
