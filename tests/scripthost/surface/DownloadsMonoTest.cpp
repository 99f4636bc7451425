// Interpreted code on the embedded Mono using the host's downloader and download groups through
// the host surface (managed/fixtures/Downloads.cs), against real nginx on loopback: whole and
// ranged downloads with managed callbacks and tasks, the length probes, a group's blocks,
// progress and failure, and the group's refusal to change while it runs. One process per case
// (CTest).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scripthost/ClrController.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/FaultServer.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"

namespace {

using IL::ClrController;
using platform::clr::Value;

constexpr const char* kDemo = "GAME.DownloadsDemo";
constexpr const char* kBody = "hello from nginx\n";  // 17 bytes: four parts of at most 5

class DownloadsOnMono : public contenttest::ContentTest {
protected:
    DownloadsOnMono() {
        testsupport::WriteFile(m_www / "hello.txt", kBody);
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }

    static std::string Result(const std::string& r_name) {
        const Value args[] = {Value(r_name)};
        Value result = ClrController::CallFunction(kDemo, "Result", {}, args);
        return result.TryText() ? *result.TryText() : "<none>";
    }

    bool AllRecorded(const std::vector<std::string>& r_names) {
        return FramesUntil([&] {
            for (const std::string& name : r_names)
                if (Result(name).empty()) return false;
            return true;
        });
    }

    static std::string Unreachable() {
        return "http://127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort()) + "/x";
    }

    testsupport::TempDir m_www{"gamehost-www"};
    testsupport::NginxServer m_nginx{m_www.path()};
    testsupport::TempDir m_sandbox{"gamehost-downloads"};
};

// A whole download and one in ranged parts land intact; the callbacks get the managed downloader;
// a second start while one runs answers at once with "下载已开始"; the awaiting routines resume
// inline on the main thread; a failure and a cancellation reach onComplete as an exception.
TEST_F(DownloadsOnMono, WholeAndRangedDownloadsCompleteThroughManagedCallbacksAndTasks) {
    const std::string whole = m_sandbox / "whole/hello.txt";
    const std::string parts = m_sandbox / "parts/hello.txt";
    const Value args[] = {Value(m_nginx.Url("/hello.txt")), Value(whole), Value(parts), Value(Unreachable())};
    ClrController::CallFunction(kDemo, "Download", {}, args);

    EXPECT_EQ(Result("again"), "error 下载已开始 main later");
    ASSERT_TRUE(AllRecorded({"whole", "parts", "missing", "cancelled", "length"}));
    EXPECT_EQ(Result("whole"), "ok progress 1 same True");
    EXPECT_EQ(testsupport::ReadFile(whole), kBody);
    EXPECT_EQ(Result("parts"), "ok main inline arg mine");
    EXPECT_EQ(testsupport::ReadFile(parts), kBody);
    for (std::size_t k = 1; k <= 4; ++k)
        EXPECT_FALSE(std::filesystem::exists(parts + ".tmp.part" + std::to_string(k))) << k;
    EXPECT_EQ(Result("missing"), "True");
    EXPECT_THAT(Result("cancelled"), testing::AnyOf("error canceled", "ok at once"));
    EXPECT_THAT(Result("length"), testing::AnyOf("17 main inline", "17 at once"));
}

// A group fetches its blocks one at a time in order, reports full progress and hands each block's
// managed face (with its own value) to onCompleteBlock; it refuses a block while running; its
// length probe keeps what it learnt; a failing block fails the group and cancels its token.
TEST_F(DownloadsOnMono, AGroupReportsItsBlocksAndFailsWithAFailingBlock) {
    const std::string a = m_sandbox / "a.txt";
    const std::string b = m_sandbox / "b.txt";
    const Value args[] = {Value(m_nginx.Url("/hello.txt")), Value(a), Value(b), Value(Unreachable()),
                          Value(m_sandbox / "c.txt")};
    ClrController::CallFunction(kDemo, "Group", {}, args);

    EXPECT_EQ(Result("add while running"), "下载已开始，不可以再添加块");
    ASSERT_TRUE(AllRecorded({"group", "group length", "failing"}));
    EXPECT_EQ(Result("group"), "ok blocks a,b progress 1 first url=" + m_nginx.Url("/hello.txt") + ", savePath=" + a +
                                   ", length=17 same True");
    EXPECT_EQ(testsupport::ReadFile(a), kBody);
    EXPECT_EQ(testsupport::ReadFile(b), kBody);
    EXPECT_THAT(Result("group length"), testing::AnyOf("21 main inline kept 17", "21 at once kept 17"));
    EXPECT_EQ(Result("failing"), "True cancel True blocks 1");
}

}  // namespace
