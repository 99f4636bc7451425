#include "platform/web/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "tests/support/FaultServer.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificateAuthority.h"
#include "tests/support/TestImages.h"

namespace {

using platform::web::WebForm;
using platform::web::WebRequest;
using platform::web::WebResult;
using namespace testsupport;

bool WaitDone(const WebRequest& r_request, std::chrono::seconds r_limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + r_limit;
    while (!r_request.isDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One nginx (with HTTPS from a test authority) for the whole suite; the tree is generated.
class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_tree = new TempDir("gamehost-www");
        s_file = PatternBytes(3 * 1024 * 1024 + 17, 7);
        WriteFile(*s_tree / "files/big.bin", s_file);
        WriteFile(*s_tree / "hello.txt", "hello, world");
        WriteFile(*s_tree / "image.png", PngBytes(3, 2));
        s_ca = new TestCertificateAuthority();
        s_nginx = new NginxServer(s_tree->path(), s_ca);
    }
    static void TearDownTestSuite() {
        delete s_nginx;
        delete s_ca;
        delete s_tree;
    }
    void TearDown() override { WebRequest::SetTrustedCaFile(""); }

    static inline TempDir* s_tree = nullptr;
    static inline TestCertificateAuthority* s_ca = nullptr;
    static inline NginxServer* s_nginx = nullptr;
    static inline std::string s_file;
    TempDir m_out{"gamehost-out"};
};

TEST_F(WebRequestTest, GetKeepsTheBodyAndTheAnswersHeadersInMemory) {
    auto request = WebRequest::Get(s_nginx->Url("hello.txt"));
    ASSERT_TRUE(request);
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello, world");
    EXPECT_EQ(request->GetResponseHeader("content-length"), "12");
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, HeadGivesTheLengthWithoutTheBody) {
    auto request = WebRequest::Head(s_nginx->Url("files/big.bin"));
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->GetResponseHeader("Content-Length"), std::to_string(s_file.size()));
    EXPECT_EQ(request->downloadedBytes(), 0u);
}

TEST_F(WebRequestTest, WholeAndRangedDownloadsToFilesAreByteIdentical) {
    struct Case {
        bool ranged;
        std::uint64_t first, last;
    };
    for (Case c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{true, 1048576, 2097151},
                   Case{true, s_file.size() - 1, s_file.size() - 1}}) {
        const std::string path = m_out / "download.bin";
        auto request = WebRequest::Get(s_nginx->Url("files/big.bin"));
        request->DownloadToFile(path);
        if (c.ranged) request->SetByteRange(c.first, c.last);
        request->Send();
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->result(), WebResult::Success) << request->error();
        const std::string expected = c.ranged ? s_file.substr(c.first, c.last - c.first + 1) : s_file;
        EXPECT_EQ(request->responseCode(), c.ranged ? 206 : 200);
        EXPECT_TRUE(ReadFile(path) == expected) << "range " << c.first << "-" << c.last;
    }
}

TEST_F(WebRequestTest, ParallelFileDownloadsEachGetTheirOwnBytesInOrder) {
    // Several files written at once, each in many pieces: no piece may land in another file or
    // out of order.
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 6; ++i) {
        auto request = WebRequest::Get(s_nginx->Url("files/big.bin"));
        request->DownloadToFile(m_out / ("parallel" + std::to_string(i)));
        if (i % 2 == 1) request->SetByteRange(1000 * i, s_file.size() - 1 - 1000 * i);
        request->Send();
        requests.push_back(std::move(request));
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(WaitDone(*requests[i]));
        ASSERT_EQ(requests[i]->result(), WebResult::Success) << requests[i]->error();
        const std::string expected = i % 2 == 1 ? s_file.substr(1000 * i, s_file.size() - 2000 * i) : s_file;
        EXPECT_TRUE(ReadFile(m_out / ("parallel" + std::to_string(i))) == expected) << i;
    }
}

TEST_F(WebRequestTest, AFileThatCannotBeWrittenIsADataErrorWhateverTheBodysLength) {
    // A short body is written only once the transfer ends; a long one fails while it runs. Both
    // must fail, not report success with the bytes lost.
    for (const char* path : {"hello.txt", "files/big.bin"}) {
        auto request = WebRequest::Get(s_nginx->Url(path));
        request->DownloadToFile("/dev/full");
        request->Send();
        ASSERT_TRUE(WaitDone(*request)) << path;
        EXPECT_EQ(request->result(), WebResult::DataProcessingError) << path;
        EXPECT_NE(request->error().find("could not write \"/dev/full\""), std::string::npos) << request->error();
    }
}

TEST_F(WebRequestTest, ErrorStatusesAndRefusedConnectionsLeaveAnErrorText) {
    auto missing = WebRequest::Get(s_nginx->Url("no/such/file"));
    missing->Send();
    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/");
    refused->Send();
    ASSERT_TRUE(WaitDone(*missing));
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_EQ(missing->result(), WebResult::ProtocolError);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_NE(missing->error().find("404"), std::string::npos);
    EXPECT_EQ(refused->result(), WebResult::ConnectionError);
    EXPECT_FALSE(refused->error().empty());
}

TEST_F(WebRequestTest, AddressesThatAreNotWebAddressesMakeNoRequest) {
    EXPECT_EQ(WebRequest::Get(""), nullptr);
    EXPECT_EQ(WebRequest::Get("file:///etc/passwd"), nullptr);
    EXPECT_EQ(WebRequest::Get("not a url"), nullptr);
}

TEST_F(WebRequestTest, HttpsNeedsTheAuthorityAndHandlersCanOnlyRefuse) {
    auto untrusted = WebRequest::Get(s_nginx->TlsUrl("hello.txt"));
    untrusted->Send();
    ASSERT_TRUE(WaitDone(*untrusted));
    EXPECT_EQ(untrusted->result(), WebResult::ConnectionError);

    WebRequest::SetTrustedCaFile(s_ca->caFile());
    auto trusted = WebRequest::Get(s_nginx->TlsUrl("hello.txt"));
    trusted->Send();
    ASSERT_TRUE(WaitDone(*trusted));
    EXPECT_EQ(trusted->result(), WebResult::Success) << trusted->error();
    EXPECT_EQ(trusted->text(), "hello, world");

    struct Standard : platform::web::CertificateHandler {
        bool ValidateCertificate(const platform::web::CertificateCheck& r_check) const override {
            seen = !r_check.certificate.empty() && r_check.host == "127.0.0.1";
            return r_check.standardVerdict;
        }
        mutable std::atomic<bool> seen{false};
    };
    auto standard = std::make_shared<Standard>();
    auto withHandler = WebRequest::Get(s_nginx->TlsUrl("hello.txt"));
    withHandler->SetCertificateHandler(standard);
    withHandler->Send();
    auto rejecting = WebRequest::Get(s_nginx->TlsUrl("hello.txt"));
    rejecting->SetCertificateHandler(std::make_shared<platform::web::CertificateHandler>());
    rejecting->Send();
    ASSERT_TRUE(WaitDone(*withHandler));
    ASSERT_TRUE(WaitDone(*rejecting));
    EXPECT_EQ(withHandler->result(), WebResult::Success) << withHandler->error();
    EXPECT_TRUE(standard->seen);
    EXPECT_EQ(rejecting->result(), WebResult::ConnectionError);

    struct AcceptAll : platform::web::CertificateHandler {
        bool ValidateCertificate(const platform::web::CertificateCheck&) const override { return true; }
    };
    WebRequest::SetTrustedCaFile("");
    auto acceptAll = WebRequest::Get(s_nginx->TlsUrl("hello.txt"));
    acceptAll->SetCertificateHandler(std::make_shared<AcceptAll>());
    acceptAll->Send();
    ASSERT_TRUE(WaitDone(*acceptAll));
    EXPECT_EQ(acceptAll->result(), WebResult::ConnectionError) << "a handler must not widen the trust";
}

TEST_F(WebRequestTest, TexturesDecodeAndOtherBodiesAreADataError) {
    auto image = WebRequest::Get(s_nginx->Url("image.png"));
    image->DownloadToTexture();
    image->Send();
    auto text = WebRequest::Get(s_nginx->Url("hello.txt"));
    text->DownloadToTexture();
    text->Send();
    ASSERT_TRUE(WaitDone(*image));
    ASSERT_TRUE(WaitDone(*text));
    ASSERT_EQ(image->result(), WebResult::Success);
    ASSERT_TRUE(image->texture());
    EXPECT_EQ(image->texture()->width(), 3);
    EXPECT_EQ(image->texture()->height(), 2);
    EXPECT_EQ(text->result(), WebResult::DataProcessingError);
    EXPECT_FALSE(text->error().empty());
    EXPECT_EQ(text->texture(), nullptr);
}

class WebRequestFaultTest : public ::testing::Test {
protected:
    FaultServer m_server;
    TempDir m_out{"gamehost-out"};
};

TEST_F(WebRequestFaultTest, PostSendsTheEncodedFormWithItsContentType) {
    m_server.Route("/form", FaultServer::Reply{200, "ok"});
    WebForm form;
    form.AddField("name", "a b&c");
    form.AddField("city", "台北");
    auto request = WebRequest::Post(m_server.Url("/form"), &form);
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->text(), "ok");
    auto seen = m_server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].headers["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].body, form.data());
    EXPECT_EQ(WebForm::Unescape(seen[0].body), "name=a b&c&city=台北");
}

TEST_F(WebRequestFaultTest, AnAnswerThatIgnoresTheRangeIsRefusedBeforeAnyByteIsWritten) {
    const std::string body = PatternBytes(100000);
    m_server.Route("/file", FaultServer::Reply{.body = body, .honourRange = false});
    const std::string path = m_out / "part";
    auto request = WebRequest::Get(m_server.Url("/file"));
    request->DownloadToFile(path);
    request->SetByteRange(100, 199);
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), WebResult::ProtocolError);
    EXPECT_NE(request->error().find("range"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(m_server.Requests().at(0).headers["range"], "bytes=100-199");

    // The whole body is a fitting answer to a range that is the whole body.
    auto whole = WebRequest::Get(m_server.Url("/file"));
    whole->SetByteRange(0, body.size() - 1);
    whole->Send();
    ASSERT_TRUE(WaitDone(*whole));
    EXPECT_EQ(whole->result(), WebResult::Success);
}

TEST_F(WebRequestFaultTest, ABodyWithoutALengthIsWrittenWhole) {
    const std::string body = PatternBytes(1000003, 3);
    m_server.Route("/unsized", FaultServer::Reply{.body = body, .sendContentLength = false});
    const std::string path = m_out / "unsized";
    auto request = WebRequest::Get(m_server.Url("/unsized"));
    request->DownloadToFile(path);
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_TRUE(ReadFile(path) == body);
}

TEST_F(WebRequestFaultTest, BrokenTransfersEndWithAConnectionError) {
    const std::string body = PatternBytes(200000);
    m_server.Route("/reset", FaultServer::Reply{.body = body, .resetAfter = 50000});
    m_server.Route("/short", FaultServer::Reply{.body = body, .contentLength = body.size() + 1000});
    for (const char* path : {"/reset", "/short"}) {
        auto request = WebRequest::Get(m_server.Url(path));
        request->Send();
        ASSERT_TRUE(WaitDone(*request)) << path;
        EXPECT_EQ(request->result(), WebResult::ConnectionError) << path;
        EXPECT_FALSE(request->error().empty()) << path;
    }
}

TEST_F(WebRequestFaultTest, ProgressStaysWithinZeroAndOneAndAbortStopsAStalledTransfer) {
    m_server.Route("/stall", FaultServer::Reply{.body = PatternBytes(100000), .stallAfter = 40000});
    auto request = WebRequest::Get(m_server.Url("/stall"));
    request->Send();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (request->downloadedBytes() < 40000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NEAR(request->downloadProgress(), 0.4f, 1e-6);
    EXPECT_FALSE(request->isDone());
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_TRUE(m_server.WaitClosedByClient(1));
}

TEST_F(WebRequestFaultTest, ATimeOutEndsASilentServersRequest) {
    m_server.Route("/silent", FaultServer::Reply{.silent = true});
    auto request = WebRequest::Get(m_server.Url("/silent"));
    request->SetTimeout(1);
    request->Send();
    ASSERT_TRUE(WaitDone(*request, std::chrono::seconds(5)));
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestFaultTest, RedirectsAreFollowedAndTheFinalAnswersHeadersKept) {
    m_server.Route("/moved", FaultServer::Reply{.status = 302, .headers = {{"Location", "/target"}}});
    m_server.Route("/target", FaultServer::Reply{.body = "here", .headers = {{"X-Final", "yes"}}});
    auto request = WebRequest::Get(m_server.Url("/moved"));
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->result(), WebResult::Success);
    EXPECT_EQ(request->text(), "here");
    EXPECT_EQ(request->GetResponseHeader("x-final"), "yes");
    EXPECT_EQ(request->GetResponseHeader("location"), std::nullopt);
}

}  // namespace
