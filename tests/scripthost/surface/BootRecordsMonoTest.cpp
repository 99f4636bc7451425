// Interpreted code on the embedded Mono reading the boot's server records and fetching the
// hot-update configs through the host surface. One process per case (CTest).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/HotfixConfigure.h"
#include "boot/ServerUrlInfomation.h"
#include "core/calltable/InterClassHelper.h"
#include "scripthost/ClrController.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"

namespace {

using IL::ClrController;
using platform::clr::Value;

constexpr const char* kDemo = "GAME.BootRecordsDemo";

class BootRecordsOnMono : public contenttest::ContentTest {
protected:
    BootRecordsOnMono() {
        GAME::InterClassHelper::OnInitialize();
        GAME::ServerUrlInfomation::ResetForTesting();
        GAME::HotfixConfigure::ResetForTesting();
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }
    ~BootRecordsOnMono() override {
        GAME::ServerUrlInfomation::ResetForTesting();
        GAME::HotfixConfigure::ResetForTesting();
        GAME::InterClassHelper::SetAdaptor(nullptr);
    }
    static std::string Text(const char* r_function, std::vector<Value> r_args = {}) {
        Value result = ClrController::CallFunction(kDemo, r_function, {}, r_args);
        return result.TryText() ? *result.TryText() : "<none>";
    }
};

TEST_F(BootRecordsOnMono, InterpretedCodeReadsAndSetsTheServerRecords) {
    EXPECT_EQ(Text("Servers"), "|||True|null|null|null") << "nothing read yet";
    ASSERT_TRUE(GAME::ServerUrlInfomation::Load(
        R"({"downloadAB":"http://ab","downloadABFolder":"http://f","subver":"3","ab_andr":0})"));
    ASSERT_TRUE(GAME::ServerUrlInfomation::LoadUrls(
        R"({"apiUrls":["http://api"],"roomUrls":[{"h":"10.0.0.1","p":7000},{"h":"中文"}]})"));
    EXPECT_EQ(Text("Servers"), "http://ab|http://f|3|False|[http://api]|[]|[10.0.0.1:7000,中文:0]");
    EXPECT_EQ(Text("SetAndRead"), "99|False|[http://down]|room:9|null");
    EXPECT_EQ(GAME::ServerUrlInfomation::versionCode(), "99");
    EXPECT_FALSE(GAME::ServerUrlInfomation::loginUrls());
}

TEST_F(BootRecordsOnMono, AnInterpretedRoutineAwaitsTheConfigsOnTheMainThread) {
    testsupport::TempDir server{"gamehost-configs"};
    testsupport::WriteFile(server / "rel/game_configs.cfg", R"({"a":"first","b":{"k":"v"}})");
    testsupport::NginxServer nginx(server.path());
    ClrController::CallFunction(kDemo, "FetchConfigs", {}, std::vector<Value>{Value(nginx.Url("/rel"))});
    auto result = [] {
        return *ClrController::CallFunction(kDemo, "Result", {}, std::vector<Value>{Value("configs")}).TryText();
    };
    ASSERT_TRUE(FramesUntil([&] { return !result().empty(); }));
    EXPECT_EQ(result(), R"(ok main first {"k":"v"} [][])");
}

}  // namespace
