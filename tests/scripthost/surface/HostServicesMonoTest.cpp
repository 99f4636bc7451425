// Interpreted code on the embedded Mono using the host's services through the host surface: the
// log, posting to the main thread from a worker, delayed calls keyed by managed owners, an awaited
// scheduler delay and an HTTP GET against a real nginx. One process per case (CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"

namespace {

using IL::ClrController;
using platform::clr::Value;
using platform::log::Level;

constexpr const char* kDemo = "GAME.HostServicesDemo";

class HostServicesOnMono : public contenttest::ContentTest {
protected:
    HostServicesOnMono() {
        testsupport::WriteFile(m_www / "hello.txt", "hello from nginx\n");
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }

    static std::string Result(const std::string& r_name) {
        const Value args[] = {Value(r_name)};
        Value result = ClrController::CallFunction(kDemo, "Result", {}, args);
        return result.TryText() ? *result.TryText() : "<none>";
    }

    static std::vector<std::string> Sorted(const std::string& r_list) {
        std::vector<std::string> items;
        std::stringstream in(r_list);
        for (std::string item; std::getline(in, item, ',');) items.push_back(item);
        std::sort(items.begin(), items.end());
        return items;
    }

    testsupport::TempDir m_www{"gamehost-www"};
    testsupport::NginxServer m_nginx{m_www.path()};
};

TEST_F(HostServicesOnMono, InterpretedCodeUsesTheHostsServicesOnTheRightThreads) {
    const Value args[] = {Value(m_nginx.Url("/hello.txt")), Value(m_nginx.Url("/missing.txt"))};
    ClrController::CallFunction(kDemo, "Start", {}, args);

    // The host's time-stamped lines, at their levels.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  host services demo (started|error line))");
    std::vector<std::string> infos = log().Texts(Level::Info);
    std::vector<std::string> errors = log().Texts(Level::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(std::regex_match(errors[0], stamped)) << errors[0];
    EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [&](const std::string& r_line) {
        return std::regex_match(r_line, stamped) && r_line.ends_with("started");
    })) << ::testing::PrintToString(infos);

    // Posted from the worker, run by the next frame's drain on the main thread; the awaiting
    // routine suspended and nothing resumed it yet.
    EXPECT_EQ(Result("posted from"), "other");
    EXPECT_EQ(Result("posted"), "");
    EXPECT_EQ(Result("awaiting"), "suspended");
    // A delay that is already over does not suspend the routine.
    EXPECT_EQ(Result("awaiting no delay"), "ran through");
    Frame(0.25f);
    EXPECT_EQ(Result("posted"), "work ran on main");
    EXPECT_EQ(Result("by name"), "type form on main,generic form on main,object form on main");
    EXPECT_EQ(Result("by name missing"), "True True") << "non-public and static-through-an-object are not found";
    EXPECT_EQ(Result("exception text"), "inner|");
    EXPECT_EQ(Result("cancelled call"), "");
    EXPECT_EQ(Result("order"), "call,onRun True on main");
    EXPECT_EQ(Result("resumed"), "");
    // The frame that completes the half-second delay resumes the routine inside the completion.
    Frame(0.25f);
    EXPECT_EQ(Result("resumed"), "main inline");

    ASSERT_TRUE(FramesUntil([] {
        return !Result("http").empty() && !Result("http missing").empty() && Sorted(Result("delayed")).size() >= 3;
    }));
    EXPECT_EQ(Result("http"), "200 hello from nginx [] on main");
    EXPECT_EQ(Result("http missing").substr(0, 3), "404");
    EXPECT_TRUE(Result("http missing").ends_with(" on main")) << Result("http missing");
    // Same owner and tag: dropped; another owner: runs; a cancelled key takes a new request at once.
    EXPECT_EQ(Sorted(Result("delayed")), (std::vector<std::string>{"after cancel", "first on other", "second"}));

    // Every extern of the host surface has its binding, and no binding lacks its extern.
    platform::clr::Domain& domain = ClrController::appDomain();
    for (platform::clr::AssemblyHandle assembly : domain.Assemblies()) {
        if (domain.AssemblyName(assembly) == "HostSurface") {
            EXPECT_EQ(platform::clr::InternalCallTable::Mismatches(domain, assembly), std::vector<std::string>{});
        }
    }
}

}  // namespace

namespace {

// Each service reports a throwing callback its own way (the drain's tick, the checker's error
// line, the request's failure line, the awaiter's log line), with the interpreted stack, and its
// next callback still runs.
TEST_F(HostServicesOnMono, ThrowingCallbacksAreReportedAndTheServicesGoOn) {
    const Value args[] = {Value(m_nginx.Url("/hello.txt"))};
    ClrController::CallFunction(kDemo, "StartFailing", {}, args);
    const char* const after[] = {"after posted failure", "after delayed failure", "after http failure",
                                 "after continuation failure"};
    const char* const failures[] = {"posted failure", "delayed failure", "http failure", "continuation failure"};
    // A failure's line may come after the next callback has run: due delayed calls run newest
    // first, and the two requests may finish in either order. So both are waited for.
    ASSERT_TRUE(FramesUntil([&] {
        return std::all_of(std::begin(after), std::end(after),
                           [](const char* r_name) { return !Result(r_name).empty(); }) &&
               std::all_of(std::begin(failures), std::end(failures), [&](const char* r_message) {
                   std::vector<std::string> errors = log().Texts(Level::Error);
                   return std::any_of(errors.begin(), errors.end(), [&](const std::string& r_line) {
                       return r_line.find(r_message) != std::string::npos;
                   });
               });
    }));
    EXPECT_EQ(Result("after delayed failure"), "other");
    for (const char* name : {"after posted failure", "after http failure", "after continuation failure"})
        EXPECT_EQ(Result(name), "main") << name;

    std::vector<std::string> errors = log().Texts(Level::Error);
    auto line = [&](const std::string& r_message) {
        auto found = std::find_if(errors.begin(), errors.end(), [&](const std::string& r_line) {
            return r_line.find(r_message) != std::string::npos;
        });
        return found == errors.end() ? std::string() : *found;
    };
    // The posted call's failure ends that frame's drain and reaches the engine's report of the
    // tick, with the interpreted exception's type and stack.
    EXPECT_TRUE(line("posted failure").starts_with("Update threw: System.InvalidOperationException: posted failure\n"))
        << line("posted failure");
    EXPECT_NE(line("posted failure").find("GAME.HostServicesDemo"), std::string::npos) << line("posted failure");
    for (const char* message : {"delayed failure", "http failure"}) {
        std::string reported = line(message);
        EXPECT_NE(reported.find("GAME.HostServicesDemo"), std::string::npos) << message << ": " << reported;
    }
    EXPECT_TRUE(line("delayed failure").starts_with("delayed failure\n")) << line("delayed failure");
    EXPECT_TRUE(std::regex_match(line("continuation failure"),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  continuation failure)")))
        << line("continuation failure");
}

}  // namespace
