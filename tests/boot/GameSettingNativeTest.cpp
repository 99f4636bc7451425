#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "boot/GameSettingNative.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/TempDir.h"

namespace {

using GAME::GameSettingNative;
using platform::log::Level;

class GameSettingNativeTest : public contenttest::ContentTest {
protected:
    GameSettingNativeTest() { GameSettingNative::ForgetInstance(); }
    ~GameSettingNativeTest() override { GameSettingNative::ForgetInstance(); }

    static std::string File() { return testsupport::ReadFile(GameSettingNative::PATH()); }
};

TEST_F(GameSettingNativeTest, TheFirstAccessWritesAFreshRecordHoldingOnlyTheTwoMaps) {
    EXPECT_EQ(GameSettingNative::PATH(), DataPath() + "/recorder.resource.json");
    GameSettingNative& record = GameSettingNative::instance();
    EXPECT_TRUE(record.abVersions.empty());
    EXPECT_EQ(File(), R"({"abVersions":{},"qpVersions":{}})");
    std::vector<std::string> errors = log().Texts(Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Load data error : ")) << errors[0];
    EXPECT_EQ(&GameSettingNative::instance(), &record) << "loaded once per run";
}

TEST_F(GameSettingNativeTest, ASavedRecordReadsBackFieldByFieldWithoutItsEmptyTextsAndEntries) {
    GameSettingNative& record = GameSettingNative::instance();
    record.abVersions.Set("android/ui/main.ab", "0123456789ABCDEF0123456789ABCDEF");
    record.abVersions.Set("android/ui/empty.ab", "");
    record.abVersions.Set("android/中文.ab", "FEDCBA9876543210FEDCBA9876543210");
    record.unZipAssetStreamKey = "key 1";
    record.subver = "12";
    record.qpVersions.Set("pack1.zip", "AA");
    record.Save();
    EXPECT_EQ(File(), R"({"abVersions":{"android/ui/main.ab":"0123456789ABCDEF0123456789ABCDEF",)"
                      R"("android/中文.ab":"FEDCBA9876543210FEDCBA9876543210"},"unZipAssetStreamKey":"key 1",)"
                      R"("subver":"12","qpVersions":{"pack1.zip":"AA"}})");

    std::optional<GameSettingNative> read =
        GameSettingNative::LoadObjectFromJson<GameSettingNative>(GameSettingNative::PATH());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->abVersions.size(), 2u);
    EXPECT_EQ(*read->abVersions.Find("android/中文.ab"), "FEDCBA9876543210FEDCBA9876543210");
    EXPECT_FALSE(read->abVersions.Contains("android/ui/empty.ab"));
    EXPECT_EQ(read->unZipAssetStreamKey, "key 1");
    EXPECT_EQ(read->abFolder, "");
    EXPECT_EQ(read->subver, "12");
    EXPECT_EQ(read->qpVersionKey, "");
    EXPECT_EQ(*read->qpVersions.Find("pack1.zip"), "AA");
}

TEST_F(GameSettingNativeTest, AFileHoldingOnlySomeMembersGivesTheInitialValuesForTheRest) {
    testsupport::WriteFile(GameSettingNative::PATH(), R"({"extra":1,"abVersions":{"a.ab":"11"}})");
    GameSettingNative& record = GameSettingNative::instance();
    EXPECT_EQ(*record.abVersions.Find("a.ab"), "11");
    EXPECT_EQ(record.abFolder, "");
    EXPECT_TRUE(record.qpVersions.empty());
    EXPECT_TRUE(log().Texts(Level::Error).empty());
}

TEST_F(GameSettingNativeTest, AnUnreadableFileIsReplacedByAFreshRecord) {
    testsupport::WriteFile(GameSettingNative::PATH(), "]]");
    GameSettingNative& record = GameSettingNative::instance();
    EXPECT_TRUE(record.abVersions.empty());
    EXPECT_EQ(File(), R"({"abVersions":{},"qpVersions":{}})");
}

TEST_F(GameSettingNativeTest, AFailedSaveKeepsTheOldFileWholeAndTheRecordInMemory) {
    GameSettingNative& record = GameSettingNative::instance();
    record.abFolder = "folder1";
    record.Save();
    const std::string before = File();
    // The storage root is moved aside and a plain file put in its place: nothing can be written
    // there (whatever the user's rights), and the old file is kept aside untouched.
    const std::filesystem::path root = DataPath();
    const std::filesystem::path aside = root.string() + ".aside";
    std::filesystem::rename(root, aside);
    testsupport::WriteFile(root.string(), "in the way");
    record.abFolder = "folder2";
    record.Save();
    std::filesystem::remove(root);
    std::filesystem::rename(aside, root);
    std::vector<std::string> errors = log().Texts(Level::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(errors.back().starts_with("Save data error : ")) << errors.back();
    EXPECT_EQ(File(), before);
    EXPECT_EQ(record.abFolder, "folder2");
    record.Save();
    EXPECT_NE(File().find("folder2"), std::string::npos) << "the next save writes the whole record";
}

}  // namespace
