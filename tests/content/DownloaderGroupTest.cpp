#include "content/download/DownloaderGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>

#include "core/util/Exception.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/FaultServer.h"
#include "tests/support/NginxServer.h"

namespace {

using contenttest::ContentTest;
using GAME::DownloaderGroup;
using testsupport::FaultServer;
using Kind = VORODE::GameFrameEvent::EventType;

class DownloaderGroupTest : public ContentTest {
protected:
    DownloaderGroupTest() : m_group(std::make_shared<DownloaderGroup>()) {
        m_group->onUpdate = [this](DownloaderGroup&, float r_fraction) {
            EXPECT_TRUE(std::isfinite(r_fraction));
            EXPECT_GE(r_fraction, 0.0f);
            EXPECT_LE(r_fraction, 1.0f);
            if (!fractions.empty()) {
                EXPECT_GE(r_fraction, fractions.back());
            }
            fractions.push_back(r_fraction);
        };
        m_group->onCompleteBlock = [this](DownloaderGroup&, const std::shared_ptr<DownloaderGroup::Block>& r_block) {
            arrived.push_back(r_block->url());
        };
        m_group->onCompleteAll = [this](DownloaderGroup&, std::exception_ptr r_error) {
            ++ends;
            outcome = r_error ? core::ExceptionMessage(r_error) : "";
        };
    }
    std::string Path(const std::string& r_name) { return DataPath() + "/group/" + r_name; }
    bool Ended(float r_delta = 1.0f / 60.0f) {
        return FramesUntil([&] { return ends > 0; }, r_delta);
    }

    FaultServer m_server;
    std::shared_ptr<DownloaderGroup> m_group;
    std::vector<float> fractions;
    std::vector<std::string> arrived;
    int ends = 0;
    std::string outcome = "unset";
};

TEST_F(DownloaderGroupTest, AtMostTheConcurrencyRunsAndEachArrivalStartsTheNext) {
    for (std::uint32_t concurrency : {5u, 0u}) {
        const std::uint32_t slots = std::max(concurrency, 1u);
        FaultServer server;
        auto group = std::make_shared<DownloaderGroup>();
        group->SetConcurrent(concurrency);
        int groupEnds = 0;
        std::string groupOutcome = "unset";
        group->onCompleteAll = [&](DownloaderGroup&, std::exception_ptr r_error) {
            ++groupEnds;
            groupOutcome = r_error ? core::ExceptionMessage(r_error) : "";
        };
        std::vector<float> seen;
        group->onUpdate = [&](DownloaderGroup&, float r_f) { seen.push_back(r_f); };
        const std::string body = testsupport::PatternBytes(2000);
        for (int i = 0; i < 12; ++i) {
            const std::string route = "/" + std::to_string(i);
            server.Route(
                route, FaultServer::Reply{.body = body, .dripBytes = 500, .dripEvery = std::chrono::milliseconds(30)});
            group->Add(server.Url(route), Path(std::to_string(concurrency) + route), body.size());
        }
        group->Start();
        ASSERT_TRUE(FramesUntil([&] { return groupEnds > 0; }));
        EXPECT_LE(server.MaxInFlight(), static_cast<int>(slots));
        EXPECT_EQ(groupOutcome, "");
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 12u);
        std::set<std::string> first;
        for (std::size_t i = 0; i < slots; ++i) first.insert(requests[i].path);
        std::set<std::string> expected;
        for (std::size_t i = 0; i < slots; ++i) expected.insert("/" + std::to_string(i));
        EXPECT_EQ(first, expected) << "the first blocks of the list start together";
        ASSERT_FALSE(seen.empty());
        EXPECT_FLOAT_EQ(seen.back(), 1.0f);
        for (const auto& block : group->blocks()) EXPECT_EQ(testsupport::ReadFile(block->savePath()), body);
    }
}

// The network keeps the group's slots full on its own: every block is fetched while the main
// thread runs no frame at all, and the main thread then installs and reports them all, in the
// group's order of callbacks.
TEST_F(DownloaderGroupTest, TheNetworkStartsTheNextBlockWithoutWaitingForAFrame) {
    const std::string body = testsupport::PatternBytes(3000);
    constexpr int kBlocks = 9;
    m_group->SetConcurrent(2);
    for (int i = 0; i < kBlocks; ++i) {
        m_server.Route("/p" + std::to_string(i), FaultServer::Reply{.body = body});
        m_group->Add(m_server.Url("/p" + std::to_string(i)), Path("p" + std::to_string(i)), body.size());
    }
    std::vector<std::string> order;  // "block", "update 1", "all"
    const auto mainThread = std::this_thread::get_id();
    m_group->onCompleteBlock = [&](DownloaderGroup&, const std::shared_ptr<DownloaderGroup::Block>& r_block) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        arrived.push_back(r_block->url());
        order.push_back("block");
    };
    m_group->onUpdate = [&](DownloaderGroup&, float r_fraction) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        if (r_fraction == 1.0f && arrived.size() == kBlocks) order.push_back("update 1");
    };
    m_group->onCompleteAll = [&](DownloaderGroup&, std::exception_ptr r_error) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        outcome = r_error ? core::ExceptionMessage(r_error) : "";
        order.push_back("all");
        ++ends;
    };
    m_group->Start();
    // Start itself may find a block already done and report it there, on the main thread.
    const std::size_t reportedByStart = arrived.size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_server.Requests().size() < kBlocks && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(m_server.Requests().size(), static_cast<std::size_t>(kBlocks))
        << "without frames, only the first blocks would have been fetched";
    EXPECT_LE(m_server.MaxInFlight(), 2);
    EXPECT_EQ(arrived.size(), reportedByStart) << "nothing is reported off the main thread between frames";

    ASSERT_TRUE(Ended());
    EXPECT_EQ(outcome, "");
    std::vector<std::string> expected(kBlocks, "block");
    expected.push_back("update 1");
    expected.push_back("all");
    EXPECT_EQ(order, expected);
    EXPECT_EQ(std::set<std::string>(arrived.begin(), arrived.end()).size(), static_cast<std::size_t>(kBlocks));
    for (int i = 0; i < kBlocks; ++i) EXPECT_EQ(testsupport::ReadFile(Path("p" + std::to_string(i))), body) << i;
}

// A failed group also stops the blocks it had sent ahead: the one the network started after the
// failing block never answers, and its connection is closed; the ones behind it never start.
TEST_F(DownloaderGroupTest, AFailedGroupStopsTheBlocksSentAhead) {
    m_group->SetConcurrent(1);
    m_server.Route("/gone", FaultServer::Reply{404, "x"});
    m_group->Add(m_server.Url("/gone"), Path("gone"), 1);
    for (int i = 0; i < 4; ++i) {
        m_server.Route("/silent" + std::to_string(i), FaultServer::Reply{.body = "never", .silent = true});
        m_group->Add(m_server.Url("/silent" + std::to_string(i)), Path("silent" + std::to_string(i)), 5);
    }
    m_group->Start();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(outcome.rfind("HTTP/1.1 404 Not Found, block=url=" + m_server.Url("/gone"), 0), 0u) << outcome;
    if (m_server.Hits("/silent0") == 1) EXPECT_TRUE(m_server.WaitClosedByClient(1));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(m_server.Hits("/silent" + std::to_string(i)), 0);
    EXPECT_EQ(m_server.MaxInFlight(), 1);
}

TEST_F(DownloaderGroupTest, UnknownLengthsAreProbedFirstAndCountInTheTotal) {
    m_server.Route("/a", FaultServer::Reply{.body = std::string(100, 'a')});
    m_server.Route("/b", FaultServer::Reply{.body = std::string(300, 'b')});
    m_group->Add(m_server.Url("/a"), Path("a"), 100).Add(m_server.Url("/b"), Path("b"));
    m_group->Start();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(outcome, "");
    auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "HEAD");
    EXPECT_EQ(requests[0].path, "/b");
    EXPECT_EQ(m_group->blocks()[1]->length(), 300u);
    ASSERT_FALSE(fractions.empty());
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
    EXPECT_EQ(arrived.size(), 2u);
}

TEST_F(DownloaderGroupTest, AFailingBlockEndsTheGroupWithItsDescription) {
    m_server.Route("/gone", FaultServer::Reply{404, "x"});
    m_group->Add(m_server.Url("/gone"), Path("gone"), 7);
    m_group->Start();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(outcome.rfind("HTTP/1.1 404 Not Found, block=url=" + m_server.Url("/gone") +
                                ", savePath=" + Path("gone") + ", length=7",
                            0),
              0u)
        << outcome;
    EXPECT_EQ(ends, 1);
}

TEST_F(DownloaderGroupTest, AThrowingBlockCallbackFailsTheGroupWithItsMessage) {
    m_server.Route("/a", FaultServer::Reply{.body = "aaaa"});
    m_group->Add(m_server.Url("/a"), Path("a"), 4);
    m_group->onCompleteBlock = [](DownloaderGroup&, const auto&) { throw core::Exception("callback broke"); };
    m_group->Start();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(outcome.rfind("callback broke, block=url=", 0), 0u) << outcome;
}

TEST_F(DownloaderGroupTest, NoByteForLongerThanTheTimeOutFailsTheGroupAndStopsItsBlocks) {
    m_server.Route("/stall", FaultServer::Reply{.body = std::string(1000, 's'), .stallAfter = 100});
    m_group->Add(m_server.Url("/stall"), Path("stall"), 1000);
    m_group->Add(m_server.Url("/stall"), Path("stall2"), 1000);
    m_group->token()->SetTimeOut(2.0f);
    m_group->Start();
    // Two seconds of the host's clock: long enough for both requests to reach the server, which
    // runs without frames.
    ASSERT_TRUE(Ended(0.25f));
    EXPECT_EQ(outcome, "time out");
    const int reached = m_server.Hits("/stall");
    EXPECT_GE(reached, 1);
    EXPECT_TRUE(m_server.WaitClosedByClient(reached)) << "the running blocks were stopped";
    EXPECT_EQ(VORODE::GameFrameEvent::instance().CallbackCount(Kind::FixedUpdate), 0u);
}

TEST_F(DownloaderGroupTest, TheStallTimeOutEndsWithinItsTimeAndOneStepAtAnyFrameRate) {
    m_server.Route("/silent", FaultServer::Reply{.silent = true});
    for (int frameMs : {7, 16, 33, 100}) {
        UseManualClock(std::chrono::milliseconds(frameMs));
        const float frame = static_cast<float>(frameMs) / 1000.0f;
        auto group = std::make_shared<DownloaderGroup>();
        group->Add(m_server.Url("/silent"), Path("silent" + std::to_string(frameMs)), 10);
        group->token()->SetTimeOut(1.0f);
        std::string end = "unset";
        group->onCompleteAll = [&](DownloaderGroup&, std::exception_ptr r_error) {
            end = r_error ? core::ExceptionMessage(r_error) : "";
        };
        const auto started = platform::clock::Current().Steady();
        group->Start();
        ASSERT_TRUE(FramesUntil([&] { return end != "unset"; }, frame)) << frameMs;
        EXPECT_EQ(end, "time out");
        const float took = std::chrono::duration<float>(platform::clock::Current().Steady() - started).count();
        EXPECT_GT(took, 1.0f) << frameMs;
        EXPECT_LE(took, 1.0f + 2.0f * std::max(frame, 0.02f)) << frameMs;
    }
}

TEST_F(DownloaderGroupTest, WithoutATimeOutThereIsNoStallCheck) {
    m_server.Route("/stall", FaultServer::Reply{.body = std::string(1000, 's'), .stallAfter = 100});
    m_group->Add(m_server.Url("/stall"), Path("stall"), 1000);
    m_group->token()->SetTimeOut(0.0f);
    m_group->Start();
    EXPECT_EQ(VORODE::GameFrameEvent::instance().CallbackCount(Kind::FixedUpdate), 0u);
    Frames(60, 0.5f);
    EXPECT_EQ(ends, 0);
    m_group->token()->Cancel();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(outcome.rfind("canceled, block=", 0), 0u) << outcome;
}

TEST_F(DownloaderGroupTest, AProbeThatNeverAnswersIsBoundedByTheTimeOut) {
    m_server.Route("/silent", FaultServer::Reply{.silent = true});
    m_group->Add(m_server.Url("/silent"), Path("silent"));
    m_group->token()->SetTimeOut(1.0f);
    m_group->Start();
    ASSERT_TRUE(Ended(0.25f));
    EXPECT_EQ(outcome, "time out");
}

TEST_F(DownloaderGroupTest, ABlockThatFailsAtStartLeavesNoStallCheckBehind) {
    m_group->Add(m_server.Url("/x"), "/proc/self/no/such/folder/file", 10);
    for (int run = 0; run < 2; ++run) {
        ends = 0;
        m_group->Start();
        EXPECT_EQ(ends, 1) << "ended inside Start";
        EXPECT_NE(outcome.find(", block=url="), std::string::npos);
        EXPECT_EQ(VORODE::GameFrameEvent::instance().CallbackCount(Kind::FixedUpdate), 0u);
    }
}

TEST_F(DownloaderGroupTest, ATotalOfZeroBytesGivesNoFractionUntilTheEnd) {
    m_server.Route("/empty", FaultServer::Reply{.body = ""});
    m_group->Add(m_server.Url("/empty"), Path("e1")).Add(m_server.Url("/empty"), Path("e2"));
    m_group->Start();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(outcome, "");
    ASSERT_FALSE(fractions.empty());
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
}

TEST_F(DownloaderGroupTest, ARunningGroupCannotBeChangedAndAnEmptyOneSucceedsAtOnce) {
    m_group->Start();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(outcome, "");

    m_server.Route("/slow", FaultServer::Reply{.silent = true});
    m_group->Add(m_server.Url("/slow"), Path("slow"), 5);
    m_group->Start();
    m_group->Start();  // nothing
    auto message = [](auto&& r_change) -> std::string {
        try {
            r_change();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(message([&] { m_group->Add(m_server.Url("/a"), Path("a"), 1); }), "下载已开始，不可以再添加块");
    EXPECT_EQ(message([&] { m_group->SetConcurrent(2); }), "下载已开始，不可以再设置数量");
    EXPECT_EQ(message([&] { m_group->Clear(); }), "下载已开始，不可以再清除块");
    EXPECT_EQ(m_group->blocks().size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return m_server.Hits("/slow") == 1; }));
    EXPECT_EQ(m_server.Requests().size(), 1u);
    EXPECT_EQ(m_group->blocks()[0]->ToString(),
              "url=" + m_server.Url("/slow") + ", savePath=" + Path("slow") + ", length=5");
}

TEST_F(DownloaderGroupTest, ManyFilesFromNginxArriveByteIdentical) {
    testsupport::TempDir tree("gamehost-www");
    std::vector<std::string> bodies;
    for (int i = 0; i < 12; ++i) {
        bodies.push_back(testsupport::PatternBytes(50000 + i * 7919, static_cast<unsigned>(i)));
        testsupport::WriteFile(tree / ("f" + std::to_string(i)), bodies.back());
    }
    testsupport::NginxServer nginx(tree.path());
    for (int i = 0; i < 12; ++i)
        m_group->Add(nginx.Url("f" + std::to_string(i)), Path("n/f" + std::to_string(i)),
                     i % 2 ? 0 : bodies[static_cast<std::size_t>(i)].size());
    m_group->Start();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(arrived.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(testsupport::ReadFile(Path("n/f" + std::to_string(i))) == bodies[static_cast<std::size_t>(i)]);
}

}  // namespace
