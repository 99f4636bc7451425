#include <gtest/gtest.h>

#include <utility>

#include "tests/content/ContentFixture.h"
#include "tests/support/FaultServer.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TestCertificateAuthority.h"

namespace {

using contenttest::ContentTest;
using testsupport::FaultServer;
using VORODE::Http;
using VORODE::HttpResquestInstance;
using VORODE::HttpResult;
using ResultPtr = std::shared_ptr<HttpResult>;

class HttpTest : public ContentTest {
protected:
    HttpTest() {
        m_server.Route("/a", FaultServer::Reply{200, "reply-a"});
        m_server.Route("/b", FaultServer::Reply{200, "reply-b"});
        m_server.Route("/missing", FaultServer::Reply{404, "gone"});
    }
    bool Idle() {
        return FramesUntil([] { return HttpResquestInstance::PendingCount() == 0; });
    }
    FaultServer m_server;
};

TEST_F(HttpTest, RequestsCompleteInSendOrderInAFrameAfterTheClientFinished) {
    std::vector<std::string> order;
    Http::Request(m_server.Url("/a"), nullptr, [&](const ResultPtr& r) { order.push_back(r->reply()); });
    Http::Request(m_server.Url("/b"), nullptr, [&](const ResultPtr& r) { order.push_back(r->reply()); });
    EXPECT_EQ(HttpResquestInstance::PendingCount(), 2u);
    // Let both finish in the client before any frame looks at them.
    ASSERT_TRUE(testsupport::CanConnect(m_server.port()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_server.Hits("/a") + m_server.Hits("/b") < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(order.empty()) << "nothing completes outside a frame";
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"reply-a", "reply-b"}));
    EXPECT_EQ(HttpResquestInstance::PendingCount(), 0u);
}

TEST_F(HttpTest, ARequestStartedByACallbackIsNotCompletedInTheSamePass) {
    int second = 0;
    Http::Request(m_server.Url("/a"), nullptr, [&](const ResultPtr&) {
        Http::Request(m_server.Url("/b"), nullptr, [&](const ResultPtr&) { ++second; });
        EXPECT_EQ(HttpResquestInstance::PendingCount(), 2u);
    });
    ASSERT_TRUE(FramesUntil([&] { return second == 1; }));
}

TEST_F(HttpTest, TheRecordIsResetOnceTheCallbackReturnsButKeepsTheParam) {
    ResultPtr kept;
    std::string reply;
    Http::Request(
        m_server.Url("/a"), nullptr,
        [&](const ResultPtr& r) {
            kept = r;
            reply = r->reply();
            EXPECT_EQ(r->url(), m_server.Url("/a"));
            EXPECT_EQ(r->response_code(), 200);
        },
        6000, false, std::any(std::string("mine")));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(reply, "reply-a");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->url(), "");
    EXPECT_EQ(kept->error(), "");
    EXPECT_EQ(kept->reply(), "");
    EXPECT_EQ(kept->response_code(), 200);
    EXPECT_EQ(std::any_cast<std::string>(kept->param()), "mine");
}

core::Task<void> ReadReply(std::string r_url, std::string& r_reply, std::string& r_error) {
    ResultPtr result = co_await Http::RequestTask(r_url, nullptr);
    // Resumed inside the completion: the record still holds the answer here.
    r_reply = result->reply();
    r_error = result->error();
}

TEST_F(HttpTest, AnAwaitingRoutineReadsTheRecordBeforeItIsReset) {
    std::string reply, error = "unset";
    auto routine = ReadReply(m_server.Url("/a"), reply, error);
    ASSERT_TRUE(FramesUntil([&] { return routine.IsCompleted(); }));
    EXPECT_EQ(reply, "reply-a");
    EXPECT_EQ(error, "");
}

TEST_F(HttpTest, FailedExchangesCompleteNormallyWithAnErrorText) {
    std::string missingError, refusedError, missingReply;
    auto missing = ReadReply(m_server.Url("/missing"), missingReply, missingError);
    std::string ignored;
    auto refused =
        ReadReply("http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()) + "/", ignored, refusedError);
    ASSERT_TRUE(FramesUntil([&] { return missing.IsCompleted() && refused.IsCompleted(); }));
    EXPECT_FALSE(missing.IsFaulted());
    EXPECT_NE(missingError.find("404"), std::string::npos);
    EXPECT_EQ(missingReply, "gone");
    EXPECT_FALSE(refusedError.empty());
}

TEST_F(HttpTest, ARequestThatCannotBeMadeCompletesBeforeRequestReturns) {
    std::string error;
    Http::Request("", nullptr, [&](const ResultPtr& r) { error = r->error(); });
    EXPECT_EQ(error, "http请求是空的");
    EXPECT_EQ(HttpResquestInstance::PendingCount(), 0u);
}

TEST_F(HttpTest, AThrowingCallbackIsLoggedWithItsNameAndTheRequestStillLeaves) {
    Http::Request(
        m_server.Url("/a"), nullptr, [](const ResultPtr&) { throw std::runtime_error("boom"); }, 6000, false);
    Http::Request(m_server.Url("/b"), nullptr, VORODE::HttpCallback([](const ResultPtr&) { throw 1; }, "OnReply"));
    ASSERT_TRUE(Idle());
    auto errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 2u);
    // The two exchanges may finish in either order.
    if (errors[0].find("OnReply") != std::string::npos) std::swap(errors[0], errors[1]);
    EXPECT_NE(errors[0].find("Http回调出错，msg = boom，栈堆 = "), std::string::npos);
    EXPECT_NE(errors[1].find(" , 回调 = OnReply , 数据 = url = " + m_server.Url("/b") + ",  error = "),
              std::string::npos);
    EXPECT_TRUE(errors[1].ends_with(", reply = reply-b")) << "the reply is part of the record's text";
}

TEST_F(HttpTest, RequestsInFlightAtQuitNeverCallBack) {
    m_server.Route("/slow", FaultServer::Reply{.silent = true});
    int calls = 0;
    Http::Request(m_server.Url("/slow"), nullptr, [&](const ResultPtr&) { ++calls; });
    auto pending = Http::RequestTask(m_server.Url("/slow"), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return m_server.Hits("/slow") == 2; }));
    Http::OnApplicationQuit();
    EXPECT_EQ(HttpResquestInstance::PendingCount(), 0u);
    EXPECT_TRUE(m_server.WaitClosedByClient(2)) << "the transfers were stopped";
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(pending.IsCompleted());
}

TEST_F(HttpTest, TheTimeOutIsSentInWholeSecondsCutTowardZero) {
    m_server.Route("/slow", FaultServer::Reply{.silent = true});
    std::string error;
    Http::Request(
        m_server.Url("/slow"), nullptr, [&](const ResultPtr& r) { error = r->error(); }, 1999);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(error.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "1999 ms gives 1 s";
}

struct LogCase {
    bool httpLog;
    bool requestLog;
    bool testMode;
    int linesExpected;  // the address line and the completion line
    int testModeAsks;
};

class HttpLogTest : public HttpTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(HttpLogTest, LoggingFollowsTheSwitchesAndCarriesBodyAndReply) {
    const LogCase c = GetParam();
    int asks = 0;
    VORODE::HttpTestMode::SetSource([&] {
        ++asks;
        return c.testMode;
    });
    Http::log = c.httpLog;
    platform::web::WebForm form;
    form.AddField("user", "a b");
    form.AddField("password", "hunter2");
    Http::Request(m_server.Url("/a"), &form, nullptr, 6000, c.requestLog);
    ASSERT_TRUE(Idle());
    auto lines = log().Texts(platform::log::Level::Info);
    EXPECT_EQ(static_cast<int>(lines.size()), c.linesExpected);
    EXPECT_EQ(asks, c.testModeAsks);
    if (c.linesExpected == 2) {
        const std::string url = m_server.Url("/a");
        EXPECT_TRUE(lines[0].ends_with("  " + url + "?user=a b&password=***")) << lines[0];
        EXPECT_TRUE(lines[1].ends_with("url = " + url + ",  error = , reply = reply-a")) << lines[1];
    }
    for (const auto& line : lines) EXPECT_EQ(line.find("hunter2"), std::string::npos);
}

// With `log` at its initial true the test mode is never asked; with it off, always.
INSTANTIATE_TEST_SUITE_P(Switches, HttpLogTest,
                         ::testing::Values(LogCase{true, true, false, 2, 0}, LogCase{true, true, true, 2, 0},
                                           LogCase{true, false, true, 0, 0}, LogCase{false, true, false, 0, 1},
                                           LogCase{false, false, true, 0, 1}, LogCase{false, true, true, 2, 1}));

TEST_F(HttpTest, AnAnswerWithHugeHeadersFailsSayingSo) {
    m_server.Route("/huge", FaultServer::Reply{200, "body", {{"X-Huge", std::string(300 * 1024, 'h')}}});
    std::string error = "unset";
    Http::Request(m_server.Url("/huge"), nullptr, [&](const ResultPtr& r) { error = r->error(); });
    ASSERT_TRUE(Idle());
    EXPECT_EQ(error, "the response headers are too large");
}

TEST_F(HttpTest, LoggedTextsMaskTheValuesOfSecretFieldsAndMembers) {
    m_server.Route("/login", FaultServer::Reply{200, R"({"user":"a","Token":"t0k3n","data":{"ticket": 12345,"n":[1]},)"
                                                     R"("apiKey":null,"sign":"s\"ig"})"});
    Http::log = true;
    platform::web::WebForm form;
    form.AddField("name", "a");
    form.AddField("access_token", "hunter2");
    Http::Request(m_server.Url("/login?session=s355&x=1"), &form, nullptr, 6000, true);
    Http::Request(m_server.Url("/login?Secret=s3cr3t"), nullptr, nullptr, 6000, true);
    ASSERT_TRUE(Idle());
    const auto lines = log().Texts(platform::log::Level::Info);
    ASSERT_EQ(lines.size(), 4u);
    const std::string login = m_server.Url("/login");
    EXPECT_TRUE(lines[0].ends_with("  " + login + "?session=***&x=1?name=a&access_token=***")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("  " + login + "?Secret=***")) << lines[1];
    const std::string reply =
        R"(, reply = {"user":"a","Token":"***","data":{"ticket": ***,"n":[1]},"apiKey":***,"sign":"***"})";
    for (const std::string& line : {lines[2], lines[3]}) EXPECT_TRUE(line.ends_with(reply)) << line;
    for (const auto& line : lines)
        for (const char* secret : {"hunter2", "t0k3n", "12345", "s355", "s3cr3t", "ig9"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(HttpTest, WithoutTheClientsOwnCheckEachRequestCarriesAStandardHandler) {
    testsupport::TempDir tree("gamehost-www");
    testsupport::WriteFile(tree / "hello.txt", "secure hello");
    testsupport::TestCertificateAuthority ca;
    testsupport::NginxServer nginx(tree.path(), &ca);
    platform::web::WebRequest::SetTrustedCaFile(ca.caFile());
    Http::enableCertificate = false;
    EXPECT_TRUE(Http::handler()->validateCertificate());
    std::string reply, error = "unset";
    auto routine = ReadReply(nginx.TlsUrl("hello.txt"), reply, error);
    ASSERT_TRUE(FramesUntil([&] { return routine.IsCompleted(); }));
    EXPECT_EQ(error, "");
    EXPECT_EQ(reply, "secure hello");

    platform::web::WebRequest::SetTrustedCaFile("");
    auto refused = ReadReply(nginx.TlsUrl("hello.txt"), reply, error);
    ASSERT_TRUE(FramesUntil([&] { return refused.IsCompleted(); }));
    EXPECT_FALSE(error.empty());
}

}  // namespace
