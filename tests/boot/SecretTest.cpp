#include <gtest/gtest.h>

#include <filesystem>

#include "boot/services/AutoScripts.h"
#include "boot/services/EditorConfig.h"
#include "boot/services/NativeConfigInter.h"
#include "boot/services/Secret.h"
#include "boot/services/SecretInter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/crypto/Encrypter.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace {

using GAME::AutoScripts;
using GAME::InterClassHelper;

// A run whose build values come from a file the test writes, with the call table installed.
class SecretTest : public ::testing::Test {
protected:
    SecretTest()
        : folder(std::filesystem::temp_directory_path() / ("gamehost-secret-" + std::to_string(::getpid()))),
          device(platform::device::Settings{}) {
        std::filesystem::create_directories(folder);
        device.settings().Set("build_values", (folder / "build_values.ini").string());
        device.settings().Set("secret_blob_key", "abcdefgh");
        platform::device::SetCurrent(&device);
        InterClassHelper::OnInitialize();
        Reset();
    }
    ~SecretTest() override {
        InterClassHelper::SetAdaptor(nullptr);
        Reset();
        platform::device::SetCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }
    static void Reset() {
        GAME::SecretInter::ResetForTesting();
        GAME::Secret::ResetForTesting();
    }
    void WriteValues(const AutoScripts::PlainValues& r_values, const char* r_blobKey = "abcdefgh") {
        ASSERT_TRUE(AutoScripts::WriteFile((folder / "build_values.ini").string(), r_values, r_blobKey));
    }

    std::filesystem::path folder;
    platform::device::Device device;
    platform::log::CaptureSink log;
};

TEST_F(SecretTest, TheContentKeyAndMaskComeFromTheStoredValuesOnce) {
    WriteValues({.contentKey = "content-key-20bytes!", .mask = 0x5A, .configurationJson = R"({"m_prefix":"x1"})"});
    EXPECT_EQ(GAME::Secret::secretName(), "content-key-20bytes!");
    EXPECT_EQ(GAME::Secret::secretDll(), 0x5A);
    EXPECT_EQ(GAME::NativeConfigInter::GetValue(), R"({"m_prefix":"x1"})");
    std::filesystem::remove(folder / "build_values.ini");
    EXPECT_EQ(GAME::Secret::secretName(), "content-key-20bytes!") << "read once per run";
    EXPECT_TRUE(log.Lines().empty()) << "no secret, and nothing else, reaches the log";
}

TEST_F(SecretTest, WithoutStoredValuesTheKeyIsEmptyAndNothingIsLogged) {
    EXPECT_EQ(GAME::Secret::secretName(), "");
    EXPECT_EQ(GAME::Secret::secretDll(), 0);
    EXPECT_EQ(GAME::NativeConfigInter::GetValue(), "");
    EXPECT_FALSE(GAME::NativeConfigInter::IsTestMode());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SecretTest, AMissingOrWrongBlobKeyIsNamedInItsOneLineWithoutAnyValue) {
    struct Case {
        const char* setting;  // "" reads as a setting that is not there
        const char* says;
    };
    for (const Case& c : {Case{"zzzzzzzz", "does not decipher with the setting secret_blob_key"},
                          Case{"", "the setting secret_blob_key is not set"}}) {
        Reset();
        log.Clear();
        WriteValues({.contentKey = "the-content-key", .mask = 3});
        device.settings().Set("secret_blob_key", c.setting);
        EXPECT_EQ(GAME::SecretInter::GetSecretName(), "") << c.says;
        EXPECT_EQ(GAME::SecretInter::GetSecretDll(), 0);
        auto errors = log.Texts(platform::log::Level::Error);
        ASSERT_EQ(errors.size(), 1u) << c.says;
        EXPECT_TRUE(errors[0].starts_with("初始化ComAsset失败 , ex = ")) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find("the-content-key"), std::string::npos);
        EXPECT_EQ(errors[0].find("abcdefgh"), std::string::npos);
        EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "one line";
    }
}

TEST_F(SecretTest, ByteToStringDecipherOnlyWithAKey) {
    auto plain = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'h', 'i'});
    EXPECT_EQ(GAME::SecretInter::ByteToString(plain, ""), "hi");
    EXPECT_EQ(GAME::SecretInter::ByteToString(nullptr, "key"), "");
    EXPECT_EQ(GAME::SecretInter::ByteToString(VORODE::Encrypter::Encrypt(plain, "key"), "key"), "hi");
    EXPECT_THROW(GAME::SecretInter::ByteToString(VORODE::Encrypter::Encrypt(plain, "key"), "other"), std::exception);
}

TEST_F(SecretTest, TheCallTableRowsAnswerAsTheServicesDo) {
    WriteValues({.contentKey = "k", .mask = 7, .testMode = true});
    EXPECT_EQ(InterClassHelper::RunMethod("GAME.SecretInter", "GetSecretName").result, core::Value("k"));
    EXPECT_EQ(InterClassHelper::RunMethod("GAME.SecretInter", "GetSecretDll").result, core::Value(std::uint8_t{7}));
    EXPECT_EQ(InterClassHelper::RunMethod("GAME.NativeConfig", "IsTestMode").result, core::Value(true));
    auto bytes = VORODE::Encrypter::Encrypt(
        std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'o', 'k'}), "k");
    EXPECT_EQ(InterClassHelper::RunMethod("GAME.SecretInter", "ByteToString", core::Value(bytes)).result,
              core::Value("ok"));
    auto misplaced = InterClassHelper::RunMethod("GAME.SecretInter", "ByteToString", {}, {core::Value(bytes)});
    EXPECT_TRUE(misplaced.hit);
    EXPECT_EQ(misplaced.result, core::Value("")) << "the bytes belong in the instance position";
    EXPECT_FALSE(InterClassHelper::RunMethod("GAME.SecretInter", "ByteToString", core::Value("text")).hit);
    auto encrypt = InterClassHelper::RunMethod("VORODE.Encrypter", "Encrypt", {}, {core::Value(bytes)});
    EXPECT_FALSE(encrypt.hit) << "one argument where two belong fails the row";
}

TEST_F(SecretTest, EveryBlobReadIsANewArray) {
    WriteValues({.contentKey = "k", .googleClientId = "client"});
    auto holder = GAME::InterClassHelperAdaptor::CreateAutoScripts();
    ASSERT_NE(holder, nullptr);
    auto first = holder->GetGAID();
    ASSERT_FALSE(first.empty());
    first[0] ^= 0xFF;
    EXPECT_NE(holder->GetGAID(), first);
    holder->Dispose();
}

TEST(EditorConfigTest, APlayerBuildAnswersTheDefault) {
    EXPECT_FALSE(GAME::EditorConfig::GetValue(GAME::EditorConfigType::Dll读本地, false));
    EXPECT_TRUE(GAME::EditorConfig::GetValue(GAME::EditorConfigType::Dll读本地, true));
    EXPECT_EQ(GAME::EditorConfig::instance(), nullptr) << "no asset in a player build";
}

}  // namespace
