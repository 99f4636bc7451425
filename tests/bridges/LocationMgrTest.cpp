// Location: batches of joined requests, the position time-out on the frame-driven scheduler and
// the reading of the plug-in's answer, against the in-memory Java side and a real JVM.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "bridges/LocationMgr.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/support/EngineFixture.h"

namespace {

using GAME::LocationMgr;
using platform::java::FakeJavaBridge;
using platform::java::JavaValue;

// Exercises how location requests share answers. Requests made while one is under way join its
// batch, and the batch is settled by the plug-in's answer, by its time-out or by a failed call;
// the next request then asks the plug-in anew. Answers come through a Java listener on another
// thread and settle the tasks directly, while the time-out advances with the frames a test runs.
// The batches are shared state, so the fixture resets them around each test.
constexpr const char* kAltitude = "com.corvan.game.LocationMgr$OnGetAltitudeCompleted";
constexpr const char* kAuthorization = "com.corvan.game.LocationMgr$OnRequestAuthorizationCompleted";

// m_java stays null until StartWithJava, so a test that skips it sees the behaviour without a
// platform.
class LocationMgrTest : public testsupport::EngineTest {
protected:
    LocationMgrTest() {
        LocationMgr::Reset();
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
    }
    ~LocationMgrTest() override {
        GAME::InterClassHelper::SetAdaptor(nullptr);
        LocationMgr::Reset();
    }
    // The plug-in's answer, from its own thread.
    void Answer(const char* r_interface, JavaValue r_value) {
        // Joined before returning, so a test can look at the tasks right after the answer without
        // running a frame.
        std::thread plugIn([&] { m_java->InvokeProxy(r_interface, "OnCompleted", {r_value}); });
        plugIn.join();
    }
    // The bridge has to exist before OnInitialize, which already calls the plug-in.
    void StartWithJava() {
        m_java = std::make_unique<FakeJavaBridge>();
        LocationMgr::OnInitialize();
    }

    std::unique_ptr<FakeJavaBridge> m_java;
};

// Requests must not be left pending here, as no plug-in will ever answer them. The permission
// comes back as false and the position as a reading without success.
TEST_F(LocationMgrTest, WithoutAPlatformEveryRequestIsAnsweredAtOnce) {
    LocationMgr::OnInitialize();
    EXPECT_FALSE(LocationMgr::HasLocationPermissions());
    EXPECT_FALSE(LocationMgr::IsSystemLocationOpened());
    auto permission = LocationMgr::ShowLocationAuthorizationDialog();
    ASSERT_TRUE(permission.IsCompleted());
    EXPECT_FALSE(permission.Result());
    auto position = LocationMgr::GetAltitude();
    ASSERT_TRUE(position.IsCompleted());
    EXPECT_FALSE(position.Result()->success);
    // Returns nothing; the check is that it does not throw.
    LocationMgr::OpenSystemLocationSettings();
}

TEST_F(LocationMgrTest, RequestsMadeWhileOneIsUnderWayJoinItAndShareOneAnswer) {
    StartWithJava();
    EXPECT_EQ(m_java->CallsTo("OnInitialize").size(), 1u);
    // The first request opens the batch and calls the plug-in. The other two join it, so the call
    // count stays at one.
    auto a = LocationMgr::GetAltitude();
    auto b = LocationMgr::GetAltitude();
    auto c = LocationMgr::GetAltitude();
    EXPECT_EQ(m_java->CallsTo("GetAltitude").size(), 1u);
    Answer(kAltitude, std::string(R"({"success":true,"latitude":25.03,"longitude":121.56})"));
    ASSERT_TRUE(a.IsCompleted() && b.IsCompleted() && c.IsCompleted());
    EXPECT_EQ(a.Result(), c.Result());  // the same reading
    EXPECT_TRUE(a.Result()->success);
    EXPECT_DOUBLE_EQ(a.Result()->latitude, 25.03);
    EXPECT_DOUBLE_EQ(a.Result()->longitude, 121.56);
    // The answer closed the batch, so this request opens a new one and the plug-in is asked a
    // second time.
    auto next = LocationMgr::GetAltitude();
    EXPECT_EQ(m_java->CallsTo("GetAltitude").size(), 2u);
    EXPECT_FALSE(next.IsCompleted());

    auto first = LocationMgr::ShowLocationAuthorizationDialog();
    auto second = LocationMgr::ShowLocationAuthorizationDialog();
    EXPECT_EQ(m_java->CallsTo("ShowLocationAuthorizationDialog").size(), 1u);
    // The code is turned into a yes or no: 2 counts as granted here, and 0 below as refused.
    Answer(kAuthorization, std::int32_t{2});
    EXPECT_TRUE(first.Result());
    EXPECT_TRUE(second.Result());
    auto refused = LocationMgr::ShowLocationAuthorizationDialog();
    Answer(kAuthorization, std::int32_t{0});
    EXPECT_FALSE(refused.Result());
}

TEST_F(LocationMgrTest, AnUnansweredBatchFailsAfterItsTimeOutAndALateAnswerChangesNothing) {
    StartWithJava();
    auto a = LocationMgr::GetAltitude();
    auto b = LocationMgr::GetAltitude();
    // The default time-out is never set here but shows in the frames: 29 steps of 0.1 s make 2.9 s
    // and the batch still waits; two more make 3.1 s and it has failed.
    Frames(29, 0.1f);
    EXPECT_FALSE(a.IsCompleted());
    Frames(2, 0.1f);
    ASSERT_TRUE(a.IsCompleted() && b.IsCompleted());
    EXPECT_FALSE(a.Result()->success);
    EXPECT_EQ(a.Result()->latitude, 0);
    // The batch is already settled, so this answer must neither change the reading nor settle the
    // tasks a second time.
    Answer(kAltitude, std::string(R"({"success":true,"latitude":1,"longitude":2})"));
    EXPECT_FALSE(b.Result()->success);
}

// Traced in seconds: the first batch starts at 0 and is answered at 1, and the second starts at 2.
// At 3.5 the first deadline has passed and the second batch must still wait; at 5.5 its own
// deadline has passed too.
TEST_F(LocationMgrTest, AnEarlierBatchsTimeOutNeverCompletesALaterBatch) {
    StartWithJava();
    auto first = LocationMgr::GetAltitude();
    Frames(10, 0.1f);
    Answer(kAltitude, std::string(R"({"success":true,"latitude":1,"longitude":2})"));  // off the main thread
    EXPECT_TRUE(first.Result()->success);
    Frames(10, 0.1f);
    auto second = LocationMgr::GetAltitude();
    Frames(15, 0.1f);  // past the first batch's deadline
    EXPECT_FALSE(second.IsCompleted());
    Frames(20, 0.1f);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.Result()->success);
}

// Each batch asks with a listener of its own: the late answer of a batch that timed out is not
// taken for the answer of the next batch, whose own answer still completes it.
TEST_F(LocationMgrTest, ALateAnswerOfATimedOutBatchNeverCompletesTheNextOne) {
    StartWithJava();
    // Short enough that three frames of 0.1 s exceed it.
    LocationMgr::SetTimeOutAltitude(0.2f);
    auto first = LocationMgr::GetAltitude();
    // Fetched before the second request, which registers a newer listener for the same interface.
    // Holding the pointer lets the test speak as the first batch later on.
    std::shared_ptr<platform::java::ProxyHandler> firstListener = m_java->LatestProxy(kAltitude);
    Frames(3, 0.1f);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_FALSE(first.Result()->success);

    auto second = LocationMgr::GetAltitude();
    std::thread late([&] {
        const JavaValue stale[] = {std::string(R"({"success":true,"latitude":1.5,"longitude":1})")};
        // Goes to the first batch's listener directly, because Answer would reach the second
        // batch's.
        firstListener->Invoke("OnCompleted", stale);
    });
    late.join();
    EXPECT_FALSE(second.IsCompleted()) << "the first batch's answer";
    Answer(kAltitude, std::string(R"({"success":true,"latitude":25.03,"longitude":121.56})"));
    ASSERT_TRUE(second.IsCompleted());
    // The latitude is 25.03 and not the stale 1.5, so the reading came from the second batch's own
    // answer.
    EXPECT_DOUBLE_EQ(second.Result()->latitude, 25.03);
}

TEST_F(LocationMgrTest, WithoutATimeOutARequestWaitsForThePlugInAlone) {
    StartWithJava();
    // Zero, a negative number and NaN each switch the time-out off. NaN deserves its own case
    // because ordered comparisons with it are false, so a plain "not above zero" test and its
    // reverse treat it differently.
    for (float off : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        LocationMgr::SetTimeOutAltitude(off);
        auto waiting = LocationMgr::GetAltitude();
        // Ten seconds in all, well past the default deadline of about three.
        Frames(100, 0.1f);
        EXPECT_FALSE(waiting.IsCompleted()) << off;
        // A null answer still settles the batch, as a failure, so the next round starts with a new
        // one.
        Answer(kAltitude, JavaValue());
        EXPECT_FALSE(waiting.Result()->success);
    }
}

TEST_F(LocationMgrTest, AnswersAreReadAsSuccessOnlyWhenTheySaySo) {
    // An absent optional stands for a null answer. The texts "true" and "1.5" are accepted as a
    // truth value and a number, but a latitude of "north" turns the whole answer into a failure,
    // even though it claims success.
    const std::pair<std::optional<std::string>, LocationMgr::Altitude> cases[] = {
        {R"({"success":true,"latitude":25.03,"longitude":121.56})", {25.03, 121.56, true}},
        {R"({"success":"true","latitude":"1.5","longitude":"-2"})", {1.5, -2, true}},
        {R"({"success":false,"latitude":25.03,"longitude":121.56})", {0, 0, false}},
        {R"({"latitude":25.03,"longitude":121.56})", {0, 0, false}},
        {"{}", {0, 0, false}},
        {"", {0, 0, false}},
        {std::nullopt, {0, 0, false}},
        {R"({"success":true,"latitude":"north"})", {0, 0, false}},
        // Missing members read as 0, as the node reader reads them.
        {R"({"success":true})", {0, 0, true}},
        {R"({"success":true,"longitude":7})", {0, 7, true}},
        {"no json {", {0, 0, false}},
    };
    for (const auto& [text, expected] : cases) {
        LocationMgr::Altitude read = LocationMgr::Read(text);
        EXPECT_EQ(read.success, expected.success) << text.value_or("<none>");
        // Coordinates mean something only with success, so those of failed readings are not
        // compared.
        if (expected.success) {
            EXPECT_DOUBLE_EQ(read.latitude, expected.latitude);
            EXPECT_DOUBLE_EQ(read.longitude, expected.longitude);
        }
    }
    // The log gathers the entries of all rows; the phrase has to appear at least once.
    EXPECT_TRUE(log().Contains("no number"));
}

// If the exception left the batch open, the next request would join it and wait for an answer that
// nobody was asked for.
TEST_F(LocationMgrTest, AFailedPlugInCallSettlesItsBatchSoTheNextRequestAsksAgain) {
    StartWithJava();
    bool fail = true;
    // Captures the flag by reference, so one handler first throws and then, once the flag is
    // cleared, accepts the call.
    m_java->OnStatic("com.corvan.game.LocationMgr", "GetAltitude", [&](auto) -> JavaValue {
        if (fail) throw platform::java::JavaException("java.lang.SecurityException: no location");
        return {};
    });
    EXPECT_THROW(LocationMgr::GetAltitude(), platform::java::JavaException);
    fail = false;
    auto retried = LocationMgr::GetAltitude();
    // The call that threw is recorded too, so the retry makes it two.
    EXPECT_EQ(m_java->CallsTo("GetAltitude").size(), 2u);
    Answer(kAltitude, std::string(R"({"success":true,"latitude":3,"longitude":4})"));
    EXPECT_TRUE(retried.Result()->success);
}

TEST_F(LocationMgrTest, ThePlugInAnswersThroughARealJvm) {
    platform::java::JavaBridge& java = platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}});
    platform::java::SetCurrent(&java);
    LocationMgr::OnInitialize();
    EXPECT_TRUE(LocationMgr::HasLocationPermissions());
    auto permission = LocationMgr::ShowLocationAuthorizationDialog();
    // Here 1 also counts as granted, besides the 2 used with the fake.
    const JavaValue granted[] = {std::int32_t{1}};
    java.CallStatic("com.corvan.game.LocationMgr", "authorize", "(I)V", granted);
    EXPECT_TRUE(permission.Result());
    auto a = LocationMgr::GetAltitude();
    auto b = LocationMgr::GetAltitude();
    const JavaValue json[] = {std::string(R"({"success":true,"latitude":25.03,"longitude":121.56})")};
    // The task is complete once this call has returned; no frames are needed.
    java.CallStatic("com.corvan.game.LocationMgr", "locate", "(Ljava/lang/String;)V", json);
    ASSERT_TRUE(b.IsCompleted());
    EXPECT_DOUBLE_EQ(b.Result()->longitude, 121.56);
    EXPECT_EQ(a.Result(), b.Result());
    // The JVM's bridge must not stay current for the tests that follow.
    platform::java::SetCurrent(nullptr);
}

}  // namespace
