// Interpreted code on the embedded Mono using the host's content services through the host
// surface (managed/fixtures/ContentServices.cs): an HTTP POST of a form, the task form of
// requests, ZIP extraction awaited as a managed task, GZIP, downloads with an interpreted
// listener and the length probe. Host tasks reach the interpreted code as managed tasks that
// complete on the main thread, and an awaiting routine resumes inside the completing call. One
// process per case (CTest).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/http/HttpResquestInstance.h"
#include "platform/device/Device.h"
#include "scripthost/ClrController.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/ArchiveBuilder.h"
#include "tests/support/FaultServer.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"

namespace {

using IL::ClrController;
using platform::clr::Value;
using platform::log::Level;
using testsupport::ArchiveBuilder;

constexpr const char* kDemo = "GAME.ContentServicesDemo";

class ContentServicesOnMono : public contenttest::ContentTest {
protected:
    ContentServicesOnMono() {
        testsupport::WriteFile(m_www / "hello.txt", "hello from nginx\n");
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }

    static std::string Result(const std::string& r_name) {
        const Value args[] = {Value(r_name)};
        Value result = ClrController::CallFunction(kDemo, "Result", {}, args);
        return result.TryText() ? *result.TryText() : "<none>";
    }

    static Value Bytes(const testsupport::Bytes& r_bytes) {
        return Value(ClrController::appDomain().NewBytes(r_bytes));
    }

    std::string ErrorContaining(const std::string& r_text) {
        std::vector<std::string> errors = log().Texts(Level::Error);
        auto found = std::find_if(errors.begin(), errors.end(),
                                  [&](const std::string& r_line) { return r_line.find(r_text) != std::string::npos; });
        return found == errors.end() ? std::string() : *found;
    }

    static std::string Unreachable() {
        return "http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()) + "/x";
    }

    testsupport::TempDir m_www{"gamehost-www"};
    testsupport::NginxServer m_nginx{m_www.path()};
};

TEST_F(ContentServicesOnMono, AFormIsPostedAndTheCallbackGetsTheResultWithItsParameter) {
    testsupport::FaultServer server;
    server.Route("/form", testsupport::FaultServer::Reply{.status = 200, .body = "posted"});
    const Value args[] = {Value(server.Url("/form"))};
    ClrController::CallFunction(kDemo, "Post", {}, args);

    ASSERT_TRUE(FramesUntil([] { return !Result("post").empty(); }));
    EXPECT_EQ(Result("post"), "200 posted [] form param");
    std::vector<testsupport::FaultServer::Seen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].headers["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].body, "name=a%20b%26c&k=v");
}

// The routine awaiting RequestTask resumes inside the request's completion on the main thread, so
// it still reads the record's fields (the host resets the record once completion returns); a
// failed exchange completes the task with an error, never with a failure; a request still in
// flight at quit never completes its task.
TEST_F(ContentServicesOnMono, AnAwaitedRequestResumesInlineOnTheMainThreadWithTheRecordIntact) {
    testsupport::FaultServer server;
    server.Route("/silent", testsupport::FaultServer::Reply{.silent = true});
    const Value args[] = {Value(m_nginx.Url("/hello.txt")), Value(Unreachable()), Value(server.Url("/silent"))};
    ClrController::CallFunction(kDemo, "RequestTasks", {}, args);
    EXPECT_EQ(Result("task before completion"), "pending");

    ASSERT_TRUE(FramesUntil([] { return !Result("task").empty() && !Result("task unreachable").empty(); }));
    EXPECT_EQ(Result("task"), "200 hello from nginx False task main inline");
    EXPECT_TRUE(Result("task unreachable").ends_with(" True task unreachable main inline"))
        << Result("task unreachable");

    ASSERT_TRUE(FramesUntil([&] { return server.Hits("/silent") == 1; }));
    VORODE::HttpResquestInstance::OnApplicationQuit();
    for (int frame = 0; frame < 5; ++frame) Frame(1.0f / 60.0f);
    ClrController::appDomain().CollectGarbage();
    EXPECT_EQ(Result("task silent"), "");
}

// The extraction runs on a pool worker; its result comes back through the main-thread queue, and
// the awaiting routine resumes inside that call. A hostile entry and null bytes give false.
TEST_F(ContentServicesOnMono, AnAwaitedUnzipResumesInlineOnTheMainThread) {
    testsupport::TempDir sandbox{"gamehost-zip"};
    testsupport::WriteFile(sandbox / "pack.zip", [] {
        testsupport::Bytes zip = ArchiveBuilder::Zip({{.name = "a/b/c.txt", .data = "deep"}});
        return std::string(zip.begin(), zip.end());
    }());
    const std::string target = sandbox / "out";
    const Value args[] = {Value(sandbox / "pack.zip"),
                          Bytes(ArchiveBuilder::Zip({{.name = "../escaped.txt", .data = "x"}})), Value(target)};
    ClrController::CallFunction(kDemo, "Unzip", {}, args);
    EXPECT_EQ(Result("unzip before completion"), "pending");

    ASSERT_TRUE(FramesUntil([] {
        return !Result("unzip file").empty() && !Result("unzip hostile").empty() && !Result("unzip null").empty();
    }));
    EXPECT_EQ(Result("unzip file"), "True main inline");
    EXPECT_EQ(testsupport::ReadFile(target + "/a/b/c.txt"), "deep");
    EXPECT_EQ(Result("unzip hostile"), "False main inline");
    EXPECT_FALSE(std::filesystem::exists(sandbox / "escaped.txt"));
    EXPECT_EQ(Result("unzip null"), "False main inline");
    EXPECT_NE(ErrorContaining("压缩文件不能为空！"), "");
}

TEST_F(ContentServicesOnMono, GzipBytesComeBackDecompressedOrAsNull) {
    auto gunzip = [](const Value& r_bytes) {
        const Value args[] = {r_bytes};
        Value result = ClrController::CallFunction(kDemo, "Gunzip", {}, args);
        return result.TryText() ? *result.TryText() : "<none>";
    };
    EXPECT_EQ(gunzip(Bytes(ArchiveBuilder::Gzip(testsupport::ToBytes("compressed text")))), "compressed text");
    EXPECT_EQ(gunzip(Value()), "null");
    EXPECT_EQ(gunzip(Bytes({})), "null");
    EXPECT_EQ(log().Texts(Level::Error).size(), 0u);
    EXPECT_EQ(gunzip(Bytes(testsupport::ToBytes("not gzip at all"))), "null");
    EXPECT_TRUE(ErrorContaining("gzip.unzip error : ").starts_with("gzip.unzip error : "))
        << ::testing::PrintToString(log().Texts(Level::Error));
}

// The packaged-content reader's task is complete when Load returns, so the awaiting routine goes
// straight on: its outcome is there before the call returns, without a frame.
TEST_F(ContentServicesOnMono, PackagedContentIsReadBeforeLoadReturns) {
    testsupport::TempDir packaged{"gamehost-packaged"};
    testsupport::WriteFile(packaged / "resources.cfg", "key=1");
    platform::device::Settings settings;
    settings.Set("persistent_data_path", DataPath());
    settings.Set("streaming_assets_path", packaged.path());
    platform::device::Device device(settings);
    platform::device::SetCurrent(&device);

    const Value args[] = {Value("resources.cfg")};
    ClrController::CallFunction(kDemo, "ReadPackaged", {}, args);
    EXPECT_EQ(Result("packaged bytes"), "SUCCESS 5 [] on main later");
    EXPECT_EQ(Result("packaged text"), "SUCCESS 0 [key=1] on main later");
    EXPECT_EQ(Result("packaged missing"), "FAILED 0 [] on main later");
    EXPECT_TRUE(ErrorContaining("读取StreamAssets失败 , ex = ").starts_with("读取StreamAssets失败 , ex = "));
    platform::device::SetCurrent(nullptr);
}

// The stepwise extraction ends through the interpreted callbacks on the main thread; an entry that
// climbs out of the folder and null bytes end through the error callback, and null bytes without
// one do nothing.
TEST_F(ContentServicesOnMono, TarExtractionEndsThroughTheInterpretedCallbacks) {
    testsupport::TempDir sandbox{"gamehost-tar"};
    const std::string target = sandbox / "out";
    std::filesystem::create_directories(target);
    const Value args[] = {Bytes(ArchiveBuilder::Tar({{.name = "d/", .kind = ArchiveBuilder::Kind::Folder},
                                                     {.name = "d/f.txt", .data = "tarred"}})),
                          Bytes(ArchiveBuilder::Tar({{.name = "../escaped.txt", .data = "x"}})), Value(target)};
    ClrController::CallFunction(kDemo, "Untar", {}, args);
    EXPECT_EQ(Result("untar null"), "error on main later");

    ASSERT_TRUE(FramesUntil([] { return !Result("untar").empty() && !Result("untar hostile").empty(); }));
    EXPECT_EQ(Result("untar"), "success on main later");
    EXPECT_EQ(testsupport::ReadFile(target + "/d/f.txt"), "tarred");
    EXPECT_EQ(Result("untar hostile"), "error on main later");
    EXPECT_FALSE(std::filesystem::exists(sandbox / "escaped.txt"));
}

// An interpreted listener hears progress and one outcome on the main thread; a block asks for its
// range; a listener that throws ends its transfer with the message; an object that is no
// listener is downloaded silently; the probe's task resumes its routine inline.
TEST_F(ContentServicesOnMono, DownloadsReportToTheInterpretedListenerAndTheProbeAnswersAsATask) {
    testsupport::TempDir sandbox{"gamehost-download"};
    const std::string saved = sandbox / "saved/hello.txt";
    const Value args[] = {Value(m_nginx.Url("/hello.txt")), Value(saved), Value(sandbox / "silent/hello.txt"),
                          Value(m_nginx.Url("/missing.txt"))};
    ClrController::CallFunction(kDemo, "Download", {}, args);

    const char* const names[] = {"whole", "one byte", "missing", "throwing", "cancelled", "length", "length missing"};
    ASSERT_TRUE(FramesUntil([&] {
        return std::all_of(std::begin(names), std::end(names),
                           [](const char* r_name) { return !Result(r_name).empty(); }) &&
               std::filesystem::exists(sandbox / "silent/hello.txt");
    }));
    EXPECT_EQ(Result("whole"), "[] progress 1 on main later");
    EXPECT_EQ(testsupport::ReadFile(saved), "hello from nginx\n");
    EXPECT_EQ(Result("one byte"), "[] progress 1 on main later");
    EXPECT_EQ(testsupport::ReadFile(saved + ".part"), "h");
    EXPECT_TRUE(Result("missing").starts_with("[")) << Result("missing");
    EXPECT_FALSE(Result("missing").starts_with("[]")) << Result("missing");
    EXPECT_TRUE(Result("throwing").starts_with("[listener failure]")) << Result("throwing");
    EXPECT_EQ(Result("cancelled"), "[canceled] progress 0 on main later");
    EXPECT_NE(ErrorContaining("listener failure").find("下载失败 , url = "), std::string::npos);
    // Resumed inside the probe's completion, or not suspended at all when the probe finished in its
    // first poll.
    EXPECT_THAT(Result("length"), testing::AnyOf("17 main inline", "17 at once"));
    EXPECT_THAT(Result("length missing"), testing::AnyOf("0 main inline", "0 at once"));
    ASSERT_TRUE(
        FramesUntil([&] { return testsupport::ReadFile(sandbox / "silent/hello.txt") == "hello from nginx\n"; }));
}

}  // namespace
