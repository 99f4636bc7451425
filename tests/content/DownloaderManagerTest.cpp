#include "content/download/DownloaderManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include "content/download/IDownloaderBlock.h"
#include "content/download/IDownloaderListener.h"
#include "core/util/AtomicFile.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/FaultServer.h"

namespace {

using contenttest::ContentTest;
using GAME::DownloaderManager;
using testsupport::FaultServer;

// A download object that records what the runner tells it.
class Recorder final : public GAME::IDownloader, public GAME::IDownloaderBlock, public GAME::IDownloaderListener {
public:
    Recorder(std::string r_url, std::string r_path, float r_timeOut = 0.0f)
        : m_url(std::move(r_url)), m_path(std::move(r_path)), m_timeOut(r_timeOut) {}
    std::string url() const override { return m_url; }
    std::string savePath() const override { return m_path; }
    float time_out() const override { return m_timeOut; }
    std::uint64_t start_pos() const override { return start; }
    std::uint64_t end_pos() const override { return end; }
    bool use_block() const override { return useBlock; }
    void OnUpdate(float r_process) override {
        EXPECT_GE(r_process, 0.0f);
        EXPECT_LE(r_process, 1.0f);
        if (r_process == 1.0f) events.push_back("update 1");
    }
    void OnComplete(const std::string& r_exception) override {
        events.push_back("complete " + r_exception);
        ++completes;
        if (throwOnComplete && completes == 1) throw std::runtime_error("listener broke");
    }
    bool OnCancel() override { return cancel; }

    std::uint64_t start = 0, end = 0;
    bool useBlock = false;
    bool cancel = false;
    bool throwOnComplete = false;
    int completes = 0;
    std::vector<std::string> events;

private:
    std::string m_url, m_path;
    float m_timeOut;
};

class DownloaderManagerTest : public ContentTest {
protected:
    DownloaderManagerTest() {
        m_body = testsupport::PatternBytes(5000);
        m_server.Route("/file", FaultServer::Reply{.body = m_body});
    }
    std::string Path(const std::string& r_name) { return DataPath() + "/dl/" + r_name; }
    FaultServer m_server;
    std::string m_body;
};

TEST_F(DownloaderManagerTest, OnlyAWellFormedBlockAsksForARange) {
    struct Case {
        bool useBlock;
        std::uint64_t start, end;
        const char* header;  // "" for none
        std::size_t bytes;
    };
    int n = 0;
    for (Case c : {Case{true, 0, 0, "bytes=0-0", 1}, Case{true, 10, 19, "bytes=10-19", 10}, Case{true, 5, 4, "", 5000},
                   Case{false, 0, 9, "", 5000}}) {
        auto recorder = std::make_shared<Recorder>(m_server.Url("/file"), Path("f" + std::to_string(n++)));
        recorder->useBlock = c.useBlock;
        recorder->start = c.start;
        recorder->end = c.end;
        DownloaderManager::StartDownLoad(recorder);
        ASSERT_TRUE(FramesUntil([&] { return recorder->completes > 0; }));
        // A poll may see the whole body before the request reports done, so "update 1" can repeat.
        auto events = recorder->events;
        events.erase(std::unique(events.begin(), events.end()), events.end());
        EXPECT_EQ(events, (std::vector<std::string>{"update 1", "complete "}));
        auto seen = m_server.Requests().back();
        EXPECT_EQ(seen.headers.count("range") ? seen.headers["range"] : "", c.header);
        EXPECT_EQ(testsupport::ReadFile(recorder->savePath()).size(), c.bytes) << "the folder was made too";
    }
}

TEST_F(DownloaderManagerTest, AnAnswerThatIgnoresTheRangeFailsThePart) {
    m_server.Route("/plain", FaultServer::Reply{.body = m_body, .honourRange = false});
    auto recorder = std::make_shared<Recorder>(m_server.Url("/plain"), Path("part"));
    recorder->useBlock = true;
    recorder->start = 100;
    recorder->end = 199;
    DownloaderManager::StartDownLoad(recorder);
    ASSERT_TRUE(FramesUntil([&] { return recorder->completes > 0; }));
    ASSERT_EQ(recorder->events.size(), 2u);
    EXPECT_NE(recorder->events[1], "complete ");
    EXPECT_FALSE(std::filesystem::exists(recorder->savePath()));
}

TEST_F(DownloaderManagerTest, ErrorStatusesReportProgressOneThenTheError) {
    m_server.Route("/missing", FaultServer::Reply{404, "nope"});
    auto recorder = std::make_shared<Recorder>(m_server.Url("/missing"), Path("missing"));
    DownloaderManager::StartDownLoad(recorder);
    ASSERT_TRUE(FramesUntil([&] { return recorder->completes > 0; }));
    ASSERT_EQ(recorder->events.size(), 2u);
    EXPECT_EQ(recorder->events[0], "update 1");
    EXPECT_NE(recorder->events[1].find("404"), std::string::npos);
}

TEST_F(DownloaderManagerTest, AStalledTransferEndsAfterTheFrameTimeWithoutProgress) {
    UseManualClock(std::chrono::milliseconds(500));  // the host's clock moves half a second a frame
    m_server.Route("/stall", FaultServer::Reply{.body = m_body, .stallAfter = 1000});
    auto recorder = std::make_shared<Recorder>(m_server.Url("/stall"), Path("stall"), 6.0f);
    DownloaderManager::StartDownLoad(recorder);
    // The transfer runs without frames; its time-out counts from its last byte.
    for (int i = 0; i < 10000 && m_server.Hits("/stall") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int frames = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            ++frames;
            return recorder->completes > 0;
        },
        0.5f));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"complete download time out"}));
    EXPECT_GE(frames, 13) << "more than 6 s of frame time without a byte";
    EXPECT_TRUE(m_server.WaitClosedByClient(1)) << "the transfer was stopped";
    EXPECT_FALSE(std::filesystem::exists(recorder->savePath())) << "a stalled body never becomes the file";
}

// The time-outs count the host's clock, not the deltas of the frames that happen to poll: at
// 60 fps a 20 ms poll comes every second frame, and summed deltas would double the time.
TEST_F(DownloaderManagerTest, AStallOrProbeTimeOutEndsWithinItsTimeAndOnePollAtAnyFrameRate) {
    m_server.Route("/silent", FaultServer::Reply{.silent = true});
    for (int frameMs : {7, 16, 33, 100}) {
        UseManualClock(std::chrono::milliseconds(frameMs));
        const float frame = static_cast<float>(frameMs) / 1000.0f;
        const float bound = 1.0f + 2.0f * std::max(frame, 0.02f);
        auto Seconds = [](platform::clock::SteadyTime r_since) {
            return std::chrono::duration<float>(platform::clock::Current().Steady() - r_since).count();
        };

        auto stalled = std::make_shared<Recorder>(m_server.Url("/silent"), Path("silent"), 1.0f);
        auto started = platform::clock::Current().Steady();
        DownloaderManager::StartDownLoad(stalled);
        ASSERT_TRUE(FramesUntil([&] { return stalled->completes > 0; }, frame)) << frameMs;
        EXPECT_EQ(stalled->events.back(), "complete download time out");
        EXPECT_GT(Seconds(started), 1.0f) << frameMs;
        EXPECT_LE(Seconds(started), bound) << frameMs;

        auto probed = std::make_shared<Recorder>(m_server.Url("/silent"), "", 1.0f);
        started = platform::clock::Current().Steady();
        auto length = DownloaderManager::TryGetLengthAsync(probed);
        ASSERT_TRUE(FramesUntil([&] { return length.IsCompleted(); }, frame)) << frameMs;
        EXPECT_EQ(length.Result(), 0u);
        EXPECT_GT(Seconds(started), 1.0f) << frameMs;
        EXPECT_LE(Seconds(started), bound) << frameMs;
    }
}

TEST_F(DownloaderManagerTest, OnlyASuccessReplacesTheFileAndNoTemporaryIsLeft) {
    UseManualClock(std::chrono::milliseconds(100));
    m_server.Route("/503", FaultServer::Reply{.status = 503});
    m_server.Route("/reset", FaultServer::Reply{.body = m_body, .resetAfter = 1000});
    m_server.Route("/plain", FaultServer::Reply{.body = m_body, .honourRange = false});
    m_server.Route("/stall", FaultServer::Reply{.body = m_body, .stallAfter = 1000});
    m_server.Route("/drip",
                   FaultServer::Reply{.body = m_body, .dripBytes = 100, .dripEvery = std::chrono::milliseconds(20)});
    struct Case {
        const char* path;
        float timeOut;
        bool ranged;
        bool cancel;  // cancelled once the server has the request
        bool replaces;
    };
    for (const Case& c : {Case{"/503", 0, false, false, false}, Case{"/reset", 0, false, false, false},
                          Case{"/plain", 0, true, false, false}, Case{"/stall", 1, false, false, false},
                          Case{"/drip", 0, false, true, false}, Case{"/file", 0, false, false, true}}) {
        const std::string folder = Path(std::string("keep") + c.path);
        const std::string target = folder + "/bundle";
        ASSERT_TRUE(core::WriteFileAtomically(target, {'o', 'l', 'd'}));
        auto recorder = std::make_shared<Recorder>(m_server.Url(c.path), target, c.timeOut);
        recorder->useBlock = c.ranged;
        recorder->end = c.ranged ? 99 : 0;
        DownloaderManager::StartDownLoad(recorder);
        if (c.cancel) {
            ASSERT_TRUE(FramesUntil([&] { return m_server.Hits(c.path) == 1; })) << c.path;
            recorder->cancel = true;
        }
        ASSERT_TRUE(FramesUntil([&] { return recorder->completes > 0; })) << c.path;
        EXPECT_EQ(recorder->events.back() == "complete ", c.replaces) << c.path << ": " << recorder->events.back();
        EXPECT_EQ(testsupport::ReadFile(target), c.replaces ? m_body : "old") << c.path;
        // A stopped transfer's temporary goes once the network thread has let it go.
        EXPECT_TRUE(FramesUntil(
            [&] {
                return std::distance(std::filesystem::directory_iterator(folder),
                                     std::filesystem::directory_iterator()) == 1;
            },
            1.0f / 60.0f, std::chrono::seconds(5)))
            << c.path << ": only the file itself is left";
    }
}

TEST_F(DownloaderManagerTest, CancellationWinsOverAFinishedTransfer) {
    auto recorder = std::make_shared<Recorder>(m_server.Url("/file"), Path("cancel"));
    recorder->cancel = true;
    DownloaderManager::StartDownLoad(recorder);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"complete canceled"})) << "seen at the first poll";
}

TEST_F(DownloaderManagerTest, AListenerThatThrowsGetsTheMessageOnceMoreAndTheTransferIsStopped) {
    m_server.Route("/stall", FaultServer::Reply{.body = m_body, .stallAfter = 10});
    auto recorder = std::make_shared<Recorder>(m_server.Url("/stall"), Path("throw"));
    recorder->throwOnComplete = true;
    DownloaderManager::StartDownLoad(recorder);
    ASSERT_TRUE(FramesUntil([&] { return m_server.Hits("/stall") == 1; }));
    recorder->cancel = true;
    ASSERT_TRUE(FramesUntil([&] { return recorder->completes > 0; }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"complete canceled", "complete listener broke"}));
    EXPECT_TRUE(log().Contains("下载失败 , url = " + m_server.Url("/stall") + " , ex = listener broke\n"));
    EXPECT_TRUE(m_server.WaitClosedByClient(1));
}

TEST_F(DownloaderManagerTest, AnObjectWithoutAListenerIsDownloadedSilently) {
    struct Plain final : GAME::IDownloader {
        std::string u, p;
        std::string url() const override { return u; }
        std::string savePath() const override { return p; }
        float time_out() const override { return 0; }
    };
    auto plain = std::make_shared<Plain>();
    plain->u = m_server.Url("/file");
    plain->p = Path("plain");
    DownloaderManager::StartDownLoad(plain);
    ASSERT_TRUE(FramesUntil([&] { return testsupport::ReadFile(plain->p).size() == m_body.size(); }));
}

TEST_F(DownloaderManagerTest, TheProbeGivesTheLengthOrZero) {
    m_server.Route("/nolength", FaultServer::Reply{.body = "x", .sendContentLength = false});
    m_server.Route("/error", FaultServer::Reply{.status = 500, .body = "long error body"});
    m_server.Route("/silent", FaultServer::Reply{.silent = true});
    m_server.Route("/bad", FaultServer::Reply{.headers = {{"Content-Length", "12abc"}}, .sendContentLength = false});
    struct Case {
        const char* path;
        float timeOut;
        std::uint64_t length;
        std::string line;  // expected error line ("" for none)
    };
    UseManualClock(std::chrono::milliseconds(500));
    for (const Case& c : {Case{"/file", 0, 5000, ""}, Case{"/nolength", 0, 0, " , ex = 转换失败 , content_length = "},
                          Case{"/bad", 0, 0, " , ex = 转换失败 , content_length = 12abc"},
                          Case{"/error", 0, 0, " , ex = HTTP/1.1 500"}, Case{"/silent", 6, 0, ""}}) {
        log().Clear();
        auto recorder = std::make_shared<Recorder>(m_server.Url(c.path), "", c.timeOut);
        auto length = DownloaderManager::TryGetLengthAsync(recorder);
        ASSERT_TRUE(FramesUntil([&] { return length.IsCompleted(); }, 0.5f)) << c.path;
        EXPECT_EQ(length.Result(), c.length) << c.path;
        auto errors = log().Texts(platform::log::Level::Error);
        if (c.line.empty()) {
            EXPECT_TRUE(errors.empty()) << c.path;
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.path;
            EXPECT_EQ(errors[0].rfind("获取文件大小 , url = " + m_server.Url(c.path) + c.line, 0), 0u) << errors[0];
        }
    }
    EXPECT_EQ(m_server.Requests().front().method, "HEAD");
}

}  // namespace
