/*
 * Runs the whole host application in-process and judges it by its exit code, its log and its
 * standard error. The plain tests start it with a frame limit on an emptied data folder, with the
 * boot off and on. The fixture adds a seed address that refuses connections and a standard input
 * that is no terminal, so the boot ends up in its retry dialog, and the tests vary only the
 * unattended setting and the number of frames. Across the tests, exit code 0 is a run that used up
 * its frames, 2 a refused setting and 3 an unattended exit.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/HostApp.h"
#include "boot/services/AutoScripts.h"
#include "platform/log/Log.h"

namespace {

TEST(HostAppTest, RunsTheRequestedFramesAndStopsCleanly) {
    // The sink must exist before Run, as the checks below read the lines it collected during the
    // run.
    platform::log::CaptureSink log;
    auto data = std::filesystem::temp_directory_path() / "gamehost-app-test";
    // The folder name is fixed, so leftovers of an aborted run are cleared first; otherwise the
    // directory check below could pass without the run having made the folder.
    std::filesystem::remove_all(data);
    int code = app::HostApp().Run({"--frames=5", "--fps=0", "--persistent_data_path=" + data.string()});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(log.Contains("gamehost: 5 frames, shutting down"));
    EXPECT_TRUE(log.Contains("gamehost: stopped"));
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_TRUE(log.Texts(platform::log::Level::Error).empty());
    std::filesystem::remove_all(data);
}

TEST(HostAppTest, WithBootOnTheStartScenesEntryBehaviourStartsAndTheRunStillStopsCleanly) {
    platform::log::CaptureSink log;
    auto data = std::filesystem::temp_directory_path() / "gamehost-app-boot-test";
    std::filesystem::remove_all(data);
    // The package and resources folders lie under the folder just removed, so the boot finds no
    // content in either.
    int code = app::HostApp().Run({"--frames=20", "--fps=0", "--boot=true", "--persistent_data_path=" + data.string(),
                                   "--streaming_assets_path=" + (data / "package").string(),
                                   "--resources_path=" + (data / "resources").string()});
    EXPECT_EQ(code, 0);
    // No splash content anywhere: the splash gives up, and its completion starts the first step.
    EXPECT_FALSE(log.Contains("splash为空"));
    // This failure to read resources.cfg is the proof that the boot went past the splash into its
    // first step.
    EXPECT_TRUE(log.Contains("读取resources.cfg失败"));
    EXPECT_TRUE(log.Contains("gamehost: stopped"));
    std::filesystem::remove_all(data);
}

// A player run against a seed server that is down, its standard error read back (and standard
// input no terminal, as under CI).
class HostAppServerDown : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running at the same time apart.
    HostAppServerDown()
        : m_data(std::filesystem::temp_directory_path() / ("gamehost-app-down-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        // A loopback port nobody listens on.
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port lets the system pick a free one at bind; getsockname then reads back
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        // The port is held in network byte order and must be turned round before it is printed.
        m_seedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        ::close(probe);
        const std::string config = R"({"m_seedUrl":")" + m_seedUrl +
                                   R"(","m_seedName":"seed.json","m_secret":"seed-key","m_version_android":7,)"
                                   R"("m_assetbundleFolder":"A","m_prefix":"XY"})";
        // The file is written under the same blob key that Run passes as secret_blob_key. The
        // check is a non-fatal one because GoogleTest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(GAME::AutoScripts::WriteFile((m_data / "build_values.ini").string(),
                                                 {.contentKey = "the-content-key", .configurationJson = config},
                                                 "blob-key"));
        // The copy keeps the real standard input open while descriptor 0 points elsewhere; the
        // destructor puts it back for later tests in this process.
        m_stdin = ::dup(STDIN_FILENO);
        // The null device is no terminal, so the outcome is the same when the tests are started by
        // hand from a shell.
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, STDIN_FILENO);
        ::close(none);
    }
    ~HostAppServerDown() override {
        ::dup2(m_stdin, STDIN_FILENO);
        ::close(m_stdin);
        std::filesystem::remove_all(m_data);
    }
    // Runs gamehost with these settings beside the ones of a boot from m_data; answers the exit code.
    int Run(std::vector<std::string> r_settings) {
        std::vector<std::string> arguments{"--boot=true",
                                           "--java=false",
                                           "--fps=100",
                                           "--persistent_data_path=" + (m_data / "root").string(),
                                           "--streaming_assets_path=" + (m_data / "package").string(),
                                           "--resources_path=" + (m_data / "resources").string(),
                                           "--build_values=" + (m_data / "build_values.ini").string(),
                                           "--secret_blob_key=blob-key"};
        // The settings of the single test go after the shared ones.
        arguments.insert(arguments.end(), r_settings.begin(), r_settings.end());
        ::testing::internal::CaptureStderr();
        const int code = app::HostApp().Run(arguments);
        // Reading the captured text also ends the capture, which must happen before another one
        // can start. It is kept in a member so that failed checks can print it.
        m_stderr = ::testing::internal::GetCapturedStderr();
        return code;
    }
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static int Count(const std::string& r_text, const std::string& r_part) {
        int count = 0;
        for (std::size_t at = r_text.find(r_part); at != std::string::npos; at = r_text.find(r_part, at + 1)) ++count;
        return count;
    }

    std::filesystem::path m_data;
    std::string m_seedUrl;
    std::string m_stderr;
    int m_stdin = -1;
    // As a member it is built before the constructor's body runs, so it collects log lines for the
    // whole test.
    platform::log::CaptureSink m_log;
};

// The caption's line breaks are printed as spaces and the button follows in brackets. The final
// newline makes the match cover the end of the line.
const std::string kDialogLine = "gamehost: 與伺服器失去連接 請檢查網絡並重試 (e1) [重試]\n";

TEST_F(HostAppServerDown, UnattendedExitPrintsTheDialogsLineAndEndsWithExitCodeThree) {
    // The 1000 frames, about 10 seconds at 100 a second, are only an upper limit; code 3 shows
    // that the dialog ended the run and not the frame count.
    EXPECT_EQ(Run({"--unattended=exit", "--frames=1000"}), 3) << m_stderr;
    EXPECT_NE(m_stderr.find(kDialogLine), std::string::npos) << m_stderr;
    EXPECT_NE(m_stderr.find("gamehost: unattended=exit: ending with exit code 3 at: 與伺服器失去連接"),
              std::string::npos)
        << m_stderr;
    // What failed, in one line each, though the build is not in test mode; no native stacks.
    EXPECT_TRUE(m_log.Contains("种子文件下载失败 , url = " + m_seedUrl + "/seed.json?t=")) << m_stderr;
    // Two spaces and "at" would open a stack frame line. The content key and the blob key must not
    // reach the log at any level.
    for (const auto& line : m_log.Lines()) {
        EXPECT_EQ(line.text.find("  at "), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("the-content-key"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("blob-key"), std::string::npos) << line.text;
    }
    EXPECT_EQ(m_stderr.find("the-content-key"), std::string::npos);
}

TEST_F(HostAppServerDown, UnattendedRetryPressesTheButtonEachTimeWithALine) {
    // With no delay before the press, 450 frames at 100 a second leave about 4.5 seconds for the
    // boot to fail, be retried and fail again. The run then ends by its frame count, hence code 0.
    EXPECT_EQ(Run({"--unattended=retry:0", "--frames=450"}), 0) << m_stderr;
    // Two dialog lines need a press between them, so at least one press line must be there as
    // well.
    EXPECT_GE(Count(m_stderr, kDialogLine), 2) << m_stderr;
    EXPECT_GE(Count(m_stderr, "gamehost: pressing [重試]\n"), 1) << m_stderr;
    EXPECT_EQ(m_stderr.find("no terminal to answer"), std::string::npos) << "the setting chose";
}

TEST_F(HostAppServerDown, WithoutATerminalOrTheSettingTheRunSaysItWillPressTheButtonItself) {
    // About 2.5 seconds of frames is less than the default 5 second delay, so the run ends before
    // a press is due. The notice must still be there, and only once.
    EXPECT_EQ(Run({"--frames=250"}), 0) << m_stderr;
    EXPECT_NE(m_stderr.find(kDialogLine), std::string::npos) << m_stderr;
    EXPECT_EQ(Count(m_stderr,
                    "gamehost: no terminal to answer the dialog and no unattended setting: its button is pressed after "
                    "5 s each time"),
              1)
        << m_stderr;
}

TEST(HostAppSettings, AnUnattendedValueThatIsNeitherIsRefusedAtTheStart) {
    platform::log::CaptureSink log;
    // Code 2 keeps a refused setting apart from the 3 of an unattended exit.
    EXPECT_EQ(app::HostApp().Run({"--unattended=later", "--frames=1", "--java=false"}), 2);
    EXPECT_TRUE(log.Contains("gamehost: the setting unattended is \"later\"; it takes retry:<seconds> or exit"));
}

}  // namespace
