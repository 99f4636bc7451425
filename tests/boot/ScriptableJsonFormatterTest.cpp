/*
 * Saves a small record to disk and loads it back, checking the stored bytes, the returned record
 * and the log. The fixture gives each process its own folder and points the current device at it,
 * for both the saves and the build values that supply the content key. Changing the key means
 * rewriting that file and then resetting the key holders. Failures are expected to surface as one
 * logged error and an empty result, not as an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "boot/services/AutoScripts.h"
#include "boot/services/ScriptableJsonFormatter.h"
#include "boot/services/Secret.h"
#include "boot/services/SecretInter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/util/WholeFile.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace GAME {
// The registered name "GAME.Foo" also forms the file name and appears in the error messages, so
// changing it breaks the paths and prefixes expected below.
struct Foo {
    std::string m_name;
    int m_level = 0;
    JSON_RECORD(Foo, "GAME.Foo", JSON_FIELD(m_name), JSON_FIELD(m_level))
};
}  // namespace GAME

namespace {

using GAME::ScriptableJsonFormatter;

class ScriptableJsonFormatterTest : public ::testing::Test {
protected:
    // The settings are filled before the device becomes current, and Reset runs last so that no
    // key from an earlier test survives. The folder is wiped first because a crashed run with the
    // same process id could have left files in it.
    ScriptableJsonFormatterTest()
        : folder(std::filesystem::temp_directory_path() / ("gamehost-saves-" + std::to_string(::getpid()))),
          device(platform::device::Settings{}) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        device.settings().Set("persistent_data_path", folder.string());
        device.settings().Set("build_values", (folder / "build_values.ini").string());
        device.settings().Set("secret_blob_key", "abcdefgh");
        platform::device::SetCurrent(&device);
        GAME::InterClassHelper::OnInitialize();
        Reset();
    }
    ~ScriptableJsonFormatterTest() override {
        GAME::InterClassHelper::SetAdaptor(nullptr);
        Reset();
        // The device is a member and dies after this body, so the global pointer must be cleared
        // here or it would dangle.
        platform::device::SetCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }
    static void Reset() {
        GAME::SecretInter::ResetForTesting();
        GAME::Secret::ResetForTesting();
    }
    // The last argument must equal the secret_blob_key setting made in the constructor. Reset
    // follows the write so that a key read earlier is not reused.
    void UseContentKey(const std::string& r_key) {
        GAME::AutoScripts::WriteFile((folder / "build_values.ini").string(), {.contentKey = r_key}, "abcdefgh");
        Reset();
    }
    // Reads the raw bytes without going through the formatter, so a test can tell enciphered
    // content from plain JSON.
    std::string SavedText() {
        auto bytes = core::WholeFile::Read(folder / "GAME.Foo.json");
        return std::string(bytes.begin(), bytes.end());
    }

    std::filesystem::path folder;
    platform::device::Device device;
    // Built before the constructor body runs, so lines logged during setup count in the checks for
    // an empty log too.
    platform::log::CaptureSink log;
};

TEST_F(ScriptableJsonFormatterTest, ASaveIsEncipheredWithTheContentKeyAndLoadsBack) {
    UseContentKey("content-key");
    GAME::Foo foo{"hero", 7};
    ScriptableJsonFormatter::Save(&foo);
    ASSERT_TRUE(std::filesystem::exists(folder / "GAME.Foo.json"));
    EXPECT_EQ(SavedText().find("hero"), std::string::npos) << "the file is enciphered";
    auto loaded = ScriptableJsonFormatter::Load<GAME::Foo>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_name, "hero");
    EXPECT_EQ(loaded->m_level, 7);
    EXPECT_TRUE(log.Lines().empty());
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "no temporary file is left behind";
}

// UseContentKey is not called, so the fresh folder has no build values file. The integer is
// written as quoted text, "1", and the first test shows that such a field loads back as a number.
TEST_F(ScriptableJsonFormatterTest, WithAnEmptyKeyTheFileIsPlainJson) {
    GAME::Foo foo{"plain", 1};
    ScriptableJsonFormatter::Save(&foo);
    EXPECT_EQ(SavedText(), R"({"m_name":"plain","m_level":"1"})");
    EXPECT_EQ(ScriptableJsonFormatter::Load<GAME::Foo>()->m_name, "plain");
    ScriptableJsonFormatter::Save<GAME::Foo>(nullptr);  // nothing happens
    EXPECT_EQ(SavedText(), R"({"m_name":"plain","m_level":"1"})");
}

TEST_F(ScriptableJsonFormatterTest, MissingEmptyAndForeignFilesLoadAsNothing) {
    EXPECT_FALSE(ScriptableJsonFormatter::Load<GAME::Foo>());
    // Opening the stream creates a file of zero bytes, which must load as nothing, just like a
    // missing file.
    std::ofstream(folder / "GAME.Foo.json").close();
    EXPECT_FALSE(ScriptableJsonFormatter::Load<GAME::Foo>());
    EXPECT_TRUE(log.Lines().empty()) << "an empty file is not an error";

    UseContentKey("one-key");
    GAME::Foo foo{"secret", 2};
    ScriptableJsonFormatter::Save(&foo);
    // The file on disk still carries the first key, so this load reads text it cannot decipher.
    // The single error counted below comes from here, since the missing and empty files logged
    // none.
    UseContentKey("another-key");
    EXPECT_FALSE(ScriptableJsonFormatter::Load<GAME::Foo>());
    auto errors = log.Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("读取GAME.Foo失败，ex = ")) << errors[0];
}

TEST_F(ScriptableJsonFormatterTest, AFailedSaveIsLoggedAndThrowsNothing) {
    // A non-empty directory cannot be replaced by a file, so the save fails at its target path.
    // The loop at the end checks that cleanup still happens on this failing route.
    std::filesystem::create_directories(folder / "GAME.Foo.json" / "occupied");  // a folder where the file belongs
    GAME::Foo foo{"lost", 1};
    ScriptableJsonFormatter::Save(&foo);
    auto errors = log.Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("GAME.Foo保存本地失败 , ")) << errors[0];
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "the temporary file is removed";
}

}  // namespace
