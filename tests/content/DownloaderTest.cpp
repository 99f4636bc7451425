#include "content/download/Downloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "core/util/AtomicFile.h"
#include "core/util/Exception.h"
#include "core/util/HostTemporary.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/FaultServer.h"
#include "tests/support/NginxServer.h"

namespace {

using contenttest::ContentTest;
using GAME::Downloader;
using testsupport::FaultServer;

constexpr std::uint64_t B = 1048576;

class DownloaderTest : public ContentTest {
protected:
    std::string Target(const std::string& r_name) { return DataPath() + "/get/" + r_name; }
    // Starts the download and runs frames until its task completes; the error text ("" on success).
    std::string Run(const std::shared_ptr<Downloader>& r_downloader, float r_delta = 1.0f / 60.0f) {
        auto task = r_downloader->StartAsync();
        EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, r_delta));
        if (!task.IsCompleted()) return "not completed";
        return task.Result() ? core::ExceptionMessage(task.Result()) : "";
    }
    // No part file, merge or download temporary beside the target.
    static bool NoPartsLeft(const std::string& r_target) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(r_target).parent_path()))
            if (core::HostTemporary::IsTemporaryName(entry.path().filename().string())) return false;
        return true;
    }
    FaultServer m_server;
};

TEST_F(DownloaderTest, LargeFilesComeInContiguousRangesAndMergeByteIdentical) {
    struct Case {
        std::uint64_t size;
        std::vector<std::string> ranges;
    };
    for (const Case& c : {Case{B, {}}, Case{B + 1, {"bytes=0-1048575", "bytes=1048576-1048576"}},
                          Case{3 * B, {"bytes=0-1048575", "bytes=1048576-2097151", "bytes=2097152-3145727"}}}) {
        FaultServer server;
        const std::string body = testsupport::PatternBytes(c.size, static_cast<unsigned>(c.size));
        server.Route("/file", FaultServer::Reply{.body = body});
        auto token = std::make_shared<Downloader::Token>();
        token->SetThreadMax(4);
        const std::string target = Target(std::to_string(c.size));
        auto downloader = std::make_shared<Downloader>(server.Url("/file"), target, token);
        EXPECT_EQ(Run(downloader), "");
        EXPECT_TRUE(testsupport::ReadFile(target) == body) << c.size;
        EXPECT_TRUE(NoPartsLeft(target));
        std::vector<std::string> ranges;
        auto requests = server.Requests();
        EXPECT_EQ(requests.at(0).method, "HEAD");
        for (auto& seen : requests)
            if (seen.method == "GET" && seen.headers.count("range")) ranges.push_back(seen.headers["range"]);
        std::sort(ranges.begin(), ranges.end());
        EXPECT_EQ(ranges, c.ranges) << c.size;
    }
}

TEST_F(DownloaderTest, TheDefaultTokenMakesOneRequestWithoutAProbe) {
    const std::string body = testsupport::PatternBytes(3 * B);
    m_server.Route("/file", FaultServer::Reply{.body = body});
    auto downloader = std::make_shared<Downloader>(m_server.Url("/file"), Target("plain"));
    EXPECT_EQ(Run(downloader), "");
    ASSERT_EQ(m_server.Requests().size(), 1u);
    EXPECT_EQ(m_server.Requests()[0].method, "GET");
    EXPECT_EQ(m_server.Requests()[0].headers.count("range"), 0u);
}

TEST_F(DownloaderTest, AProbeOfZeroLeavesTheDownloadUnsplit) {
    const std::string body = testsupport::PatternBytes(2 * B);
    m_server.Route("/file",
                   {FaultServer::Reply{.body = "", .sendContentLength = false}, FaultServer::Reply{.body = body}});
    auto token = std::make_shared<Downloader::Token>();
    token->SetThreadMax(4);
    auto downloader = std::make_shared<Downloader>(m_server.Url("/file"), Target("unsplit"), token);
    EXPECT_EQ(Run(downloader), "");
    EXPECT_EQ(m_server.Requests().size(), 2u);
    EXPECT_TRUE(testsupport::ReadFile(Target("unsplit")) == body);
}

TEST_F(DownloaderTest, SplitDownloadsFromNginxAreByteIdentical) {
    testsupport::TempDir tree("gamehost-www");
    const std::string body = testsupport::PatternBytes(8 * B + 12345, 3);
    testsupport::WriteFile(tree / "big.bin", body);
    testsupport::NginxServer nginx(tree.path());
    auto token = std::make_shared<Downloader::Token>();
    token->SetThreadMax(4);
    std::vector<float> progress;
    auto downloader = std::make_shared<Downloader>(nginx.Url("big.bin"), Target("big.bin"), token);
    downloader->onUpdate = [&](Downloader&, float r_p) { progress.push_back(r_p); };
    EXPECT_EQ(Run(downloader), "");
    EXPECT_TRUE(testsupport::ReadFile(Target("big.bin")) == body);
    EXPECT_TRUE(NoPartsLeft(Target("big.bin")));
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    for (float p : progress) EXPECT_TRUE(p >= 0.0f && p <= 1.0f);
}

TEST_F(DownloaderTest, BadPartsFailTheDownloadAndNeverMakeACorruptTarget) {
    const std::string body = testsupport::PatternBytes(3 * B);
    struct Case {
        const char* name;
        FaultServer::Reply reply;
    };
    for (const Case& c : {Case{"ignored-range", FaultServer::Reply{.body = body, .honourRange = false}},
                          Case{"short-part", FaultServer::Reply{.body = body, .contentLength = B / 2}},
                          Case{"reset", FaultServer::Reply{.body = body, .resetAfter = 1000}}}) {
        FaultServer server;
        server.Route("/file", {FaultServer::Reply{.body = body}, c.reply});
        auto token = std::make_shared<Downloader::Token>();
        token->SetThreadMax(3);
        const std::string target = Target(c.name);
        testsupport::WriteFile(target, "old content");
        auto downloader = std::make_shared<Downloader>(server.Url("/file"), target, token);
        const std::string error = Run(downloader);
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(testsupport::ReadFile(target), "old content") << c.name;
    }
}

TEST_F(DownloaderTest, StartingWhileRunningGivesAnImmediateErrorAndTheFirstTaskStillCompletes) {
    m_server.Route("/file",
                   FaultServer::Reply{
                       .body = std::string(5000, 'x'), .dripBytes = 1000, .dripEvery = std::chrono::milliseconds(20)});
    auto downloader = std::make_shared<Downloader>(m_server.Url("/file"), Target("twice"));
    int callbacks = 0;
    downloader->onComplete = [&](Downloader&, std::exception_ptr) { ++callbacks; };
    auto first = downloader->StartAsync();
    auto second = downloader->StartAsync();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(core::ExceptionMessage(second.Result()), "下载已开始");
    downloader->Start();  // nothing
    ASSERT_TRUE(FramesUntil([&] { return first.IsCompleted(); }));
    EXPECT_EQ(first.Result(), nullptr);
    downloader->OnComplete("late");  // a second outcome is ignored
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(m_server.Requests().size(), 1u);
}

TEST_F(DownloaderTest, ACancelDuringTheProbeHolds) {
    m_server.Route("/file", FaultServer::Reply{.silent = true});
    auto token = std::make_shared<Downloader::Token>();
    token->SetThreadMax(4);
    auto downloader = std::make_shared<Downloader>(m_server.Url("/file"), Target("cancel"), token);
    auto task = downloader->StartAsync();
    ASSERT_TRUE(FramesUntil([&] { return m_server.Hits("/file") == 1; }));
    token->Cancel();
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, 0.5f));
    EXPECT_EQ(core::ExceptionMessage(task.Result()), "canceled");
    EXPECT_EQ(m_server.Requests().size(), 1u) << "no download after a cancelled probe";
}

TEST_F(DownloaderTest, TheTaskCompletesEvenWhenOnCompleteThrows) {
    m_server.Route("/file", FaultServer::Reply{.body = "abc"});
    auto downloader = std::make_shared<Downloader>(m_server.Url("/file"), Target("throws"));
    downloader->onComplete = [](Downloader&, std::exception_ptr) { throw core::Exception("caller broke"); };
    EXPECT_EQ(Run(downloader), "");
    EXPECT_TRUE(log().Contains("caller broke"));
}

TEST_F(DownloaderTest, AFailedSplitStopsItsPartsAndLeavesNoTarget) {
    const std::string body = testsupport::PatternBytes(4 * B);
    // The probe, then three parts that stall and a last one that fails: the failure comes only
    // once the three stalled requests are in.
    const FaultServer::Reply stall{.body = body, .stallAfter = 1000};
    m_server.Route("/file", {FaultServer::Reply{.body = body}, stall, stall, stall, FaultServer::Reply{.status = 503}});
    auto token = std::make_shared<Downloader::Token>();
    token->SetThreadMax(4);
    auto downloader = std::make_shared<Downloader>(m_server.Url("/file"), Target("failed"), token);
    const std::string error = Run(downloader);
    EXPECT_NE(error.find("503"), std::string::npos) << error;
    EXPECT_NE(error.find(", block=url="), std::string::npos) << error;
    EXPECT_EQ(m_server.Hits("/file"), 5);
    EXPECT_TRUE(m_server.WaitClosedByClient(3)) << "the stalled parts were stopped";
    EXPECT_FALSE(std::filesystem::exists(Target("failed")));
    // The parts that arrived are removed with the failure, and a stopped part's temporary goes
    // once the network thread has let it go.
    EXPECT_TRUE(FramesUntil([&] { return NoPartsLeft(Target("failed")); }, 1.0f / 60.0f, std::chrono::seconds(5)));
}

TEST_F(DownloaderTest, AFailedDownloadOfEitherKindLeavesThePreviousFileAsItWas) {
    const std::string body = testsupport::PatternBytes(2 * B + 10);
    for (std::uint32_t threads : {0u, 4u}) {
        FaultServer server;
        // Unsplit: the body is reset part-way. Split: the probe, then every part is reset.
        if (threads == 0)
            server.Route("/file", FaultServer::Reply{.body = body, .resetAfter = 100000});
        else
            server.Route("/file",
                         {FaultServer::Reply{.body = body}, FaultServer::Reply{.body = body, .resetAfter = 1000}});
        const std::string target = Target("kept" + std::to_string(threads));
        ASSERT_TRUE(core::WriteFileAtomically(target, {'o', 'l', 'd'}));
        auto token = std::make_shared<Downloader::Token>();
        token->SetThreadMax(threads);
        auto downloader = std::make_shared<Downloader>(server.Url("/file"), target, token);
        EXPECT_NE(Run(downloader), "") << threads;
        EXPECT_EQ(testsupport::ReadFile(target), "old") << threads;
        EXPECT_TRUE(FramesUntil([&] { return NoPartsLeft(target); }, 1.0f / 60.0f, std::chrono::seconds(5))) << threads;
        // The same downloader then succeeds and replaces the file whole.
        server.Route("/file", FaultServer::Reply{.body = body});
        EXPECT_EQ(Run(downloader), "") << threads;
        EXPECT_TRUE(testsupport::ReadFile(target) == body) << threads;
        EXPECT_TRUE(NoPartsLeft(target)) << threads;
    }
}

// The routine awaiting a download holds its downloader. When the routine running the transfer
// is destroyed before it has an outcome (the player ends, at exit or a restart, and lets its
// delays go), the awaiting routine is destroyed with it, never resumed, and the downloader goes:
// before, the downloader's task kept the awaiting routine and the routine the downloader, for good.
struct Abandoned {
    const char* name;
    std::uint32_t threads;
    std::vector<FaultServer::Reply> replies;
    int requests;  // when they are all in, the transfer hangs
};
void PrintTo(const Abandoned& r_case, std::ostream* r_out) { *r_out << r_case.name; }

class DownloaderAbandonTest : public DownloaderTest, public ::testing::WithParamInterface<Abandoned> {};

struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

core::Task<void> AwaitDownload(std::shared_ptr<Downloader> r_downloader, bool* r_destroyed) {
    Sentinel sentinel{r_destroyed};
    co_await r_downloader->StartAsync();
    ADD_FAILURE() << "an abandoned download resumed its waiter";
}

TEST_P(DownloaderAbandonTest, AWaiterOfATransferThatCanNoLongerEndGoesWithTheDownloader) {
    m_server.Route("/file", GetParam().replies);
    auto token = std::make_shared<Downloader::Token>();
    token->SetThreadMax(GetParam().threads);
    auto downloader = std::make_shared<Downloader>(m_server.Url("/file"), Target("abandoned"), token);
    const std::weak_ptr<Downloader> weak = downloader;
    bool destroyed = false;
    static_cast<void>(AwaitDownload(std::move(downloader), &destroyed));
    ASSERT_TRUE(FramesUntil([&] { return m_server.Hits("/file") == GetParam().requests; }));
    Frames(3);
    ASSERT_FALSE(destroyed);
    ShutDownPlayer();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(weak.expired());
}

const FaultServer::Reply kSilent{.silent = true};
INSTANTIATE_TEST_SUITE_P(
    Transfers, DownloaderAbandonTest,
    ::testing::Values(Abandoned{"OneRequest", 0, {kSilent}, 1}, Abandoned{"TheProbe", 4, {kSilent}, 1},
                      Abandoned{"TheParts", 4, {FaultServer::Reply{.body = std::string(3 * B, 'x')}, kSilent}, 4}),
    [](const ::testing::TestParamInfo<Abandoned>& r_info) { return std::string(r_info.param.name); });

}  // namespace
