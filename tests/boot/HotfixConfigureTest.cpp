#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boot/HotfixConfigure.h"
#include "boot/services/AutoScripts.h"
#include "boot/services/Secret.h"
#include "boot/services/SecretInter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/crypto/Encrypter.h"
#include "core/util/Exception.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"

namespace {

using GAME::HotfixConfigure;

constexpr const char* kConfigs = R"({"a":"text of a","b":{"x":1,"y":"z"},"c":[1,true],"n":5})";

class HotfixConfigureTest : public contenttest::ContentTest {
protected:
    HotfixConfigureTest() {
        GAME::InterClassHelper::OnInitialize();
        HotfixConfigure::ResetForTesting();
        HotfixConfigure::SetUrlDownload(m_nginx.Url("/folder/rel"));
    }
    ~HotfixConfigureTest() override {
        HotfixConfigure::ResetForTesting();
        GAME::InterClassHelper::SetAdaptor(nullptr);
        GAME::SecretInter::ResetForTesting();
        GAME::Secret::ResetForTesting();
    }

    // The build's content key from here on.
    void UseContentKey(const std::string& r_key) {
        const std::string values = DataPath() + "/build_values.ini";
        ASSERT_TRUE(GAME::AutoScripts::WriteFile(values, {.contentKey = r_key}, "blob-key"));
        platform::device::Current().settings().Set("build_values", values);
        platform::device::Current().settings().Set("secret_blob_key", "blob-key");
        GAME::SecretInter::ResetForTesting();
        GAME::Secret::ResetForTesting();
        ASSERT_EQ(GAME::Secret::secretName(), r_key);
    }

    void Serve(const std::string& r_bytes) {
        testsupport::WriteFile(m_server / "folder/rel/game_configs.cfg", r_bytes);
    }
    static std::string Enciphered(const std::string& r_text, const std::string& r_key) {
        std::vector<std::uint8_t> bytes =
            VORODE::Encrypter::Encrypt(std::vector<std::uint8_t>(r_text.begin(), r_text.end()), r_key);
        return std::string(bytes.begin(), bytes.end());
    }

    // The outcome's message, "" for none.
    std::string Reloaded() {
        core::Task<std::exception_ptr> task = HotfixConfigure::Reload();
        EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
        if (!task.IsCompleted()) return "<not completed>";
        return task.Result() ? core::ExceptionMessage(task.Result()) : "";
    }

    testsupport::TempDir m_server{"gamehost-configs"};
    testsupport::NginxServer m_nginx{m_server.path()};
};

TEST_F(HotfixConfigureTest, EncipheredConfigsAreReadByNameWithObjectsAsTheirCompactText) {
    UseContentKey("content-key-1");
    Serve(Enciphered(kConfigs, "content-key-1"));
    EXPECT_EQ(Reloaded(), "");
    EXPECT_EQ(HotfixConfigure::Get("a"), "text of a");
    EXPECT_EQ(HotfixConfigure::Get("b"), R"({"x":1,"y":"z"})");
    EXPECT_EQ(HotfixConfigure::Get("c"), R"(["1","true"])");
    EXPECT_EQ(HotfixConfigure::Get("n"), "5");
    EXPECT_EQ(HotfixConfigure::Get("missing"), "");
    EXPECT_TRUE(std::filesystem::exists(DataPath() + "/game_configs.cfg")) << "the local copy stays";
}

TEST_F(HotfixConfigureTest, WithoutAContentKeyThePlainFileIsRead) {
    Serve(kConfigs);
    EXPECT_EQ(Reloaded(), "");
    EXPECT_EQ(HotfixConfigure::Get("a"), "text of a");
}

TEST_F(HotfixConfigureTest, AFailedFetchSaysWhyAndKeepsTheConfigsOfTheLastGoodOne) {
    Serve(kConfigs);
    ASSERT_EQ(Reloaded(), "");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string messageStart;
    };
    const std::string local = DataPath() + "/game_configs.cfg";
    const Case cases[] = {
        {"no file on the server", [&] { std::filesystem::remove(m_server / "folder/rel/game_configs.cfg"); },
         "下载" + m_nginx.Url("/folder/rel/game_configs.cfg?t=")},
        {"no JSON in it", [&] { Serve("plain words"); }, "初始化为json失败"},
        {"a broken JSON text", [&] { Serve(R"({"a":"b"}}})"); }, "读取" + local + "失败 , ex = "},
    };
    for (const Case& c : cases) {
        c.arrange();
        const std::string message = Reloaded();
        EXPECT_TRUE(message.starts_with(c.messageStart)) << c.name << ": " << message;
        EXPECT_EQ(HotfixConfigure::Get("a"), "text of a") << c.name;
    }
}

TEST_F(HotfixConfigureTest, AReloadWhileOneRunsJoinsIt) {
    Serve(kConfigs);
    core::Task<std::exception_ptr> first = HotfixConfigure::Reload();
    core::Task<std::exception_ptr> second = HotfixConfigure::Reload();
    ASSERT_TRUE(FramesUntil([&] { return first.IsCompleted(); }));
    EXPECT_TRUE(second.IsCompleted()) << "the same fetch";
    EXPECT_FALSE(second.Result());
    EXPECT_EQ(HotfixConfigure::Get("a"), "text of a");
    // Once it has ended, a new Reload fetches again.
    Serve(R"({"a":"second"})");
    EXPECT_EQ(Reloaded(), "");
    EXPECT_EQ(HotfixConfigure::Get("a"), "second");
    EXPECT_EQ(HotfixConfigure::Get("b"), "") << "a good fetch replaces the whole set";
}

}  // namespace
