// The voice recorder: names confined to the recording folder, the shortest-duration check on a
// manual clock, joined permission requests, and the plug-in through a real JVM.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridges/MediaRecorder.h"
#include "bridges/MediaRecorderInter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/clock/Clock.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/content/ContentFixture.h"

namespace {

namespace fs = std::filesystem;
using GAME::MediaRecorder;
using platform::java::FakeJavaBridge;
using platform::java::JavaValue;

// Checks the recorder from the file name to the completion report. StartRecord turns a name into a
// path in the recording folder, refuses names that lead out of it, and otherwise hands the path to
// the plug-in; the plug-in's listener later reports the end, and the recorder passes that to its
// handlers. A failed recording is reported as an empty name and failed playback as false. The
// fixture gathers these reports in two lists, and its manual clock decides how long a recording
// seems to have lasted.
constexpr const char* kListener = "com.corvan.game.MediaRecorder$OnListener";
constexpr const char* kClass = "com.corvan.game.MediaRecorder";

class MediaRecorderTest : public contenttest::ContentTest {
protected:
    // Puts the shared recorder into a known state first and then attaches the handlers. With the
    // manual clock installed, time passes for the recorder just when a test advances it.
    MediaRecorderTest() {
        MediaRecorder::Reset();
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
        platform::clock::SetCurrent(&m_clock);
        // The handler runs on whichever thread reports: the test's own for a refused start, the
        // plug-in's for a finished recording. Hence the lock.
        MediaRecorder::OnRecordCompleted([this](const std::string& r_name) {
            std::scoped_lock lock(m_mutex);
            m_recorded.push_back(r_name);
        });
        MediaRecorder::OnPlayCompleted([this](bool r_success) {
            std::scoped_lock lock(m_mutex);
            m_played.push_back(r_success);
        });
    }
    ~MediaRecorderTest() override {
        platform::clock::SetCurrent(nullptr);
        GAME::InterClassHelper::SetAdaptor(nullptr);
        MediaRecorder::Reset();
    }
    // The start handler reads m_startAnswer at the time of the call, so a test can change the
    // plug-in's mind between two starts. The handlers are in place before OnInitialize registers
    // the listener.
    void StartWithJava() {
        m_java = std::make_unique<FakeJavaBridge>();
        m_java->OnStatic(kClass, "StartRecord", [this](auto) -> JavaValue { return m_startAnswer; });
        m_java->OnStatic(kClass, "StartPlay", [](auto) -> JavaValue { return true; });
        MediaRecorder::OnInitialize();
    }
    // The plug-in's report, from its own thread.
    void Report(const char* r_method, std::vector<JavaValue> r_args) {
        // The join orders the report before whatever the test does next, which lets the tests with
        // the fake read the two lists without the lock.
        std::thread plugIn([&] { m_java->InvokeProxy(kListener, r_method, r_args); });
        plugIn.join();
    }
    // What the plug-in reported from a thread of the JVM's own, whose end the JVM waits for in
    // ways the thread checker cannot follow.
    std::vector<std::string> Recorded() {
        std::scoped_lock lock(m_mutex);
        return m_recorded;
    }
    std::vector<bool> Played() {
        std::scoped_lock lock(m_mutex);
        return m_played;
    }
    static std::string Folder() { return MediaRecorder::path(); }
    static void Touch(const fs::path& r_file) { std::ofstream(r_file) << "old"; }

    platform::clock::ManualClock m_clock;
    std::unique_ptr<FakeJavaBridge> m_java;
    // What the plug-in says to StartRecord; false means that it refuses to start.
    bool m_startAnswer = true;
    std::mutex m_mutex;  // guards the two reports below
    std::vector<std::string> m_recorded;
    std::vector<bool> m_played;
};

// The failures are reported from within the start calls, so the lists are already filled when
// those return.
TEST_F(MediaRecorderTest, WithoutAPlatformStartsReportFailureAtOnceAndTheFolderIsStillMade) {
    platform::java::SetCurrent(nullptr);  // no Java side: no platform object
    MediaRecorder::OnInitialize();
    EXPECT_EQ(Folder(), DataPath() + "/media/record");
    auto permission = MediaRecorder::RequestUserAuthorization();
    ASSERT_TRUE(permission.IsCompleted());
    EXPECT_FALSE(permission.Result());
    MediaRecorder::StartRecord("a");
    EXPECT_TRUE(fs::is_directory(Folder()));
    MediaRecorder::StartPlay(Folder() + "/a.amr");
    EXPECT_EQ(m_recorded, std::vector<std::string>{""});
    EXPECT_EQ(m_played, std::vector<bool>{false});
    // With nothing running, both stops must simply return.
    MediaRecorder::StopRecord();
    MediaRecorder::StopPlay();
}

TEST_F(MediaRecorderTest, ARecordingGoesIntoTheFolderReplacingAnOlderOneAndIsHeldToTheShortestDuration) {
    StartWithJava();
    ASSERT_EQ(m_java->CallsTo("SetOnListener").size(), 1u);
    fs::create_directories(Folder());
    const std::string full = Folder() + "/a.amr";
    // An older recording under the same name. The fake writes no file, so the check after the
    // start shows that the recorder itself removed it.
    Touch(full);
    MediaRecorder::StartRecord("a");
    EXPECT_FALSE(fs::exists(full));
    auto starts = m_java->CallsTo("StartRecord");
    ASSERT_EQ(starts.size(), 1u);
    // The plug-in receives the full path with the extension added, and the longest duration in
    // milliseconds, 20000 unless set otherwise.
    EXPECT_EQ(std::get<std::string>(starts[0].args[0]), full);
    EXPECT_EQ(std::get<std::int32_t>(starts[0].args[1]), 20000);
    EXPECT_TRUE(m_recorded.empty());

    // After 400 ms a recording counts as too short and is reported as an empty name although the
    // plug-in claims success. The next one lasts 500 ms and passes, so the limit lies above 400
    // and no higher than 500. The third report says false and is a failure whatever its length.
    m_clock.Advance(std::chrono::milliseconds(400));
    Report("OnRecordCompleted", {true, full});
    MediaRecorder::StartRecord("a");
    m_clock.Advance(std::chrono::milliseconds(500));
    Report("OnRecordCompleted", {true, full});
    Report("OnRecordCompleted", {false, full});
    EXPECT_EQ(m_recorded, (std::vector<std::string>{"", full, ""}));

    // Given in seconds but passed on in milliseconds: 2.5 becomes 2500.
    MediaRecorder::SetMaxDuration(2.5f);
    MediaRecorder::StartRecord("b");
    EXPECT_EQ(std::get<std::int32_t>(m_java->CallsTo("StartRecord").back().args[1]), 2500);
    m_startAnswer = false;
    MediaRecorder::StartRecord("c");
    EXPECT_EQ(m_recorded.back(), "");  // a refused start, before StartRecord returned
}

TEST_F(MediaRecorderTest, NamesThatLeaveTheRecordingFolderAreRefusedWithoutCallingThePlugIn) {
    StartWithJava();
    fs::create_directories(Folder());
    Touch(DataPath() + "/secret.amr");
    // A link inside the folder that points out of it. A path through it looks harmless as text, so
    // it is caught only if links are resolved.
    fs::create_symlink(DataPath(), Folder() + "/up");
    // Four ways out: climbing up, an absolute path, through the link, and climbing up after
    // entering a subfolder. With the extension added, the first and third lead to the secret.amr
    // created above.
    for (const char* name : {"../../secret", "/tmp/x", "up/secret", "sub/../../x"}) {
        m_recorded.clear();
        MediaRecorder::StartRecord(name);
        EXPECT_EQ(m_recorded, std::vector<std::string>{""}) << name;
    }
    // StartRecord deletes an older file of the same name, so the refusal has to come before that
    // step.
    EXPECT_TRUE(fs::exists(DataPath() + "/secret.amr"));
    EXPECT_TRUE(m_java->CallsTo("StartRecord").empty());
    // StartPlay takes a full path and not a name. Besides the paths that lead outside, a bare
    // relative name and a file that does not exist in the folder are turned away too.
    for (std::string full : {DataPath() + "/secret.amr", Folder() + "/../../secret.amr", Folder() + "/up/secret.amr",
                             std::string("secret.amr"), Folder() + "/missing.amr"}) {
        m_played.clear();
        MediaRecorder::StartPlay(full);
        EXPECT_EQ(m_played, std::vector<bool>{false}) << full;
    }
    EXPECT_TRUE(m_java->CallsTo("StartPlay").empty());
    EXPECT_TRUE(log().Contains("MediaRecorder.StartRecord 拒绝"));

    m_played.clear();
    // The counterpart: a file that exists in the folder reaches the plug-in, and nothing is
    // reported until the plug-in does so.
    Touch(Folder() + "/a.amr");
    MediaRecorder::StartPlay(Folder() + "/a.amr");
    ASSERT_EQ(m_java->CallsTo("StartPlay").size(), 1u);
    EXPECT_TRUE(m_played.empty());
    Report("OnPlayCompleted", {true, Folder() + "/a.amr"});
    EXPECT_EQ(m_played, std::vector<bool>{true});
}

TEST_F(MediaRecorderTest, PermissionRequestsJoinOneAskAndAFailedAskSettlesItsBatch) {
    StartWithJava();
    // Both requests share one ask, and the single report completes both tasks.
    auto first = MediaRecorder::RequestUserAuthorization();
    auto second = MediaRecorder::RequestUserAuthorization();
    EXPECT_EQ(m_java->CallsTo("RequestUserAuthorization").size(), 1u);
    Report("OnRequestUserAuthorizationCompleted", {true});
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_TRUE(first.Result() && second.Result());

    m_java->OnStatic(kClass, "RequestUserAuthorization", [](auto) -> JavaValue {
        throw platform::java::JavaException("java.lang.SecurityException: no microphone");
    });
    // The exception reaches the caller, and the batch must be closed on the way; otherwise the
    // request below would join it and wait for good.
    EXPECT_THROW(MediaRecorder::RequestUserAuthorization(), platform::java::JavaException);
    m_java->OnStatic(kClass, "RequestUserAuthorization", [](auto) -> JavaValue { return {}; });
    auto again = MediaRecorder::RequestUserAuthorization();
    // Three asks: the shared one, the one that threw and the one after it.
    EXPECT_EQ(m_java->CallsTo("RequestUserAuthorization").size(), 3u);
    Report("OnRequestUserAuthorizationCompleted", {false});
    EXPECT_FALSE(again.Result());
}

// Needs no plug-in, so StartWithJava is not called. The first call finds no folder and makes it.
TEST_F(MediaRecorderTest, ClearAllFilesEmptiesTheFolderOrMakesIt) {
    MediaRecorder::ClearAllFIles();
    EXPECT_TRUE(fs::is_directory(Folder()));
    Touch(Folder() + "/a.amr");
    // A subfolder with a file in it shows that the clearing goes deep. The folder itself remains,
    // and the file kept outside it is untouched.
    fs::create_directories(Folder() + "/sub");
    Touch(Folder() + "/sub/b.amr");
    Touch(DataPath() + "/kept");
    MediaRecorder::ClearAllFIles();
    EXPECT_TRUE(fs::is_empty(Folder()));
    EXPECT_TRUE(fs::exists(DataPath() + "/kept"));
}

TEST_F(MediaRecorderTest, ThePlugInRecordsAndPlaysThroughARealJvm) {
    platform::java::JavaBridge& java = platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}});
    platform::java::SetCurrent(&java);
    MediaRecorder::OnInitialize();
    auto permission = MediaRecorder::RequestUserAuthorization();
    // The same array serves the three calls into the Java class, as each takes a single boolean.
    const JavaValue yes[] = {true};
    java.CallStatic(kClass, "authorize", "(Z)V", yes);
    EXPECT_TRUE(permission.Result());

    MediaRecorder::StartRecord("voice");
    const std::string full = Folder() + "/voice.amr";
    EXPECT_TRUE(fs::exists(full));  // the stand-in writes it at the start
    // The shortest-duration check runs on the manual clock even with a real JVM, so without this
    // step the recording would count as too short.
    m_clock.Advance(std::chrono::seconds(2));
    java.CallStatic(kClass, "finishRecord", "(Z)V", yes);
    // Read through Recorded, which takes the lock, because this report comes from a JVM thread
    // that the test does not join itself.
    ASSERT_EQ(Recorded(), std::vector<std::string>{full});
    MediaRecorder::StartPlay(full);
    java.CallStatic(kClass, "finishPlay", "(Z)V", yes);
    EXPECT_EQ(Played(), std::vector<bool>{true});
    // Withdraws the JVM's bridge so that later tests do not find it as the current one.
    platform::java::SetCurrent(nullptr);
}

}  // namespace
