#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "boot/services/NativeConfig.h"
#include "core/util/PathController.h"
#include "platform/device/Device.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using VORODE::PathController;

// A device of the test's own whose storage lives in a fresh temporary folder.
class PathControllerTest : public testsupport::EngineTest {
protected:
    PathControllerTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("gamehost-paths-" + std::string(info->name()));
        fs::remove_all(root);
        fs::create_directories(root / "packaged");
        settings.Set("persistent_data_path", (root / "persistent").string());
        settings.Set("streaming_assets_path", (root / "packaged").string());
        PathController::ResetForTesting();
    }
    ~PathControllerTest() override {
        platform::device::SetCurrent(nullptr);
        PathController::ResetForTesting();
        fs::remove_all(root);
    }
    void Install() {
        device = std::make_unique<platform::device::Device>(settings);
        platform::device::SetCurrent(device.get());
    }

    fs::path root;
    platform::device::Settings settings;
    std::unique_ptr<platform::device::Device> device;
};

TEST_F(PathControllerTest, TheRootIsEmptyUntilInitialisedThenThePlatformsPersistentFolder) {
    settings.Set("platform", "Android");
    Install();
    EXPECT_EQ(PathController::persistentDataPath(), "");
    PathController::OnInitalize();
    EXPECT_EQ(PathController::persistentDataPath(), (root / "persistent").string());
}

TEST_F(PathControllerTest, OnTheWindowsDesktopPlayerTheRootIsAFolderInsideThePackagedContentMadeWhenMissing) {
    settings.Set("platform", "WindowsPlayer");
    Install();
    PathController::OnInitalize();
    const fs::path expected = root / "packaged" / "persistent_data_path";
    EXPECT_EQ(fs::path(PathController::persistentDataPath()), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    // A second start finds the folder and keeps it.
    std::ofstream(expected / "kept.txt") << "x";
    PathController::OnInitalize();
    EXPECT_TRUE(fs::exists(expected / "kept.txt"));
}

TEST_F(PathControllerTest, OnTheWindowsDesktopPlayerAFolderThatCannotBeMadeReachesTheCaller) {
    settings.Set("platform", "WindowsPlayer");
    fs::remove_all(root / "packaged");
    std::ofstream(root / "packaged") << "a file where the folder should be";
    Install();
    EXPECT_THROW(PathController::OnInitalize(), fs::filesystem_error);
    EXPECT_EQ(PathController::persistentDataPath(), "");
}

TEST_F(PathControllerTest, IdentifierIsThePackageIdOrAppPlatformAndVersionType) {
    settings.Set("platform", "Android");
    Install();
    GAME::NativeConfig::instance().SetVersionTypeForTesting("beta");
    EXPECT_EQ(PathController::identifier(), "app.Android.beta");

    settings.Set("package_identifier", "com.corvan.game.demo");
    Install();
    EXPECT_EQ(PathController::identifier(), "com.corvan.game.demo");
}

}  // namespace
