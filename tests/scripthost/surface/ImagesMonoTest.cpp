// Interpreted code on the embedded Mono loading remote images through the host's image cache
// (managed/fixtures/Images.cs): waiters of one address share one load in call order, a throwing
// callback is logged without costing the others, the awaiting routine resumes inline, a second
// request is served from memory before it returns, and no image gives null. One process per case
// (CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "scripthost/ClrController.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/FaultServer.h"
#include "tests/support/TestImages.h"

namespace {

using IL::ClrController;
using platform::clr::Value;
using platform::log::Level;
using testsupport::FaultServer;

constexpr const char* kDemo = "GAME.ImagesDemo";

class ImagesOnMono : public contenttest::ContentTest {
protected:
    ImagesOnMono() {
        UseManualClock(std::chrono::milliseconds(100));
        m_server.Route("/img", FaultServer::Reply{.body = testsupport::PngBytes(4, 3)});
        m_server.Route("/broken", FaultServer::Reply{.status = 404, .body = "gone"});
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }

    static std::string Result(const std::string& r_name) {
        const Value args[] = {Value(r_name)};
        Value result = ClrController::CallFunction(kDemo, "Result", {}, args);
        return result.TryText() ? *result.TryText() : "<none>";
    }

    static std::string Call(const char* r_method, const std::vector<Value>& r_args) {
        Value result = ClrController::CallFunction(kDemo, r_method, {}, r_args);
        return result.TryText() ? *result.TryText() : "<none>";
    }

    FaultServer m_server;
};

TEST_F(ImagesOnMono, OneLoadServesEveryWaiterInOrderAndThenFromMemory) {
    Call("Load", {Value(m_server.Url("/img"))});
    ASSERT_TRUE(FramesUntil([] {
        const std::string order = Result("order");
        return std::count(order.begin(), order.end(), '|') == 2;
    }));
    EXPECT_EQ(Result("order"), "throwing | task 4x3 main inline | callback 4x3 main later");
    const std::vector<std::string> errors = log().Texts(Level::Error);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& r_line) {
        return r_line.starts_with("加载图片回调出错 , ex = ") && r_line.find("waiter failure") != std::string::npos;
    }));
    EXPECT_EQ(Result("cache file"), "True");
    EXPECT_EQ(m_server.Hits("/img"), 1);

    EXPECT_EQ(Call("Again", {Value(m_server.Url("/img"))}), "True 4x3");
    EXPECT_EQ(m_server.Hits("/img"), 1);
}

TEST_F(ImagesOnMono, NoImageGivesNull) {
    Call("Missing", {Value(std::string()), Value(m_server.Url("/broken"))});
    EXPECT_EQ(Result("empty"), "none main later");
    ASSERT_TRUE(FramesUntil([] { return !Result("failing").empty(); }));
    EXPECT_EQ(Result("failing"), "none main inline");
    EXPECT_EQ(m_server.Hits("/broken"), 1);
}

}  // namespace
