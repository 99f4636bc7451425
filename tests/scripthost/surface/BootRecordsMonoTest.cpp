// Interpreted code on the embedded Mono reading the boot's server records and fetching the
// hot-update configs through the host surface. One process per case (CTest).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/GameSettingNative.h"
#include "boot/HotfixConfigure.h"
#include "boot/HotfixHelper.h"
#include "boot/Main.h"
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

TEST_F(BootRecordsOnMono, InterpretedCodeReadsTheUpdateRecordsThroughTheHotfixHelper) {
    GAME::GameSettingNative::ForgetInstance();
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    setting.abFolder = "f20";
    setting.subver = "3";
    setting.unZipAssetStreamKey = "pkg-1";
    setting.qpVersionKey = "QPKEY";
    setting.qpVersions.Set("a.zip", "M1");
    setting.abVersions.Set("ui/a_ab", "MD5A");
    PROGRAM::Main::SetUrlDownload("http://ab/A/7/f20/Android");
    platform::device::Current().settings().Set("platform", "LinuxPlayer");  // no soft keyboard
    EXPECT_EQ(Text("HelperRecords"), "f20|pkg-1|QPKEY|a.zip=M1|http://ab/A/7/f20/Android|MD5A|||True|False|False|1|0");
    EXPECT_EQ(setting.qpVersions.size(), 1u) << "the game's copy is its own";
    EXPECT_EQ(GAME::HotfixHelper::enableLogType(), 1);

    ClrController::CallFunction(kDemo, "ForgetAssets", {}, {});
    GAME::GameSettingNative::ForgetInstance();
    GAME::GameSettingNative& saved = GAME::GameSettingNative::instance();
    EXPECT_EQ(saved.abVersions.size(), 0u);
    EXPECT_EQ(saved.qpVersions.size(), 0u);
    EXPECT_EQ(saved.unZipAssetStreamKey, "");
    EXPECT_EQ(saved.qpVersionKey, "");
    EXPECT_EQ(saved.abFolder, "f20") << "folder and sub-version stay";
    EXPECT_EQ(saved.subver, "3");
    PROGRAM::Main::ResetForTesting();
    GAME::HotfixHelper::ResetForTesting();
    GAME::GameSettingNative::ForgetInstance();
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
