#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/HotfixHelper.h"
#include "core/lifecycle/PersistentObjectManager.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/Bundle.h"
#include "platform/image/Texture.h"
#include "platform/java/JavaBridge.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/boot/BootFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestImages.h"

namespace {

using boottest::BootTest;
using GAME::HotfixHelper;

class HotfixHelperTest : public BootTest {
protected:
    HotfixHelperTest() { HotfixHelper::ResetForTesting(); }
    ~HotfixHelperTest() override { HotfixHelper::ResetForTesting(); }
    void WriteManifest() {
        platform::engine::BundleWriter("manifest")
            .AddManifest("AssetBundleManifest", {{"loading/scene_ab", {}}, {"loading/notscene_ab", {}}})
            .WriteFile(Root() + "/Android");
    }
    bool InitializeBundles() {
        VORODE::ResManager::OnInitialize();
        core::Task<bool> opened = VORODE::ResManager::OnInitializeAssetBundleAsync();
        return FramesUntil([&] { return opened.IsCompleted(); }) && opened.Result();
    }
};

TEST_F(HotfixHelperTest, TestModeTurnsEveryLogFlagOn) {
    GAME::InterClassHelper::OnInitialize();
    HotfixHelper::EnableHotfixLog(1);
    EXPECT_EQ(HotfixHelper::enableLogType(), 1);
    WriteBuildValues(true);
    GAME::SecretInter::ResetForTesting();
    HotfixHelper::EnableHotfixLog(1);
    EXPECT_EQ(HotfixHelper::enableLogType(), 7);
}

TEST_F(HotfixHelperTest, TheStartObjectIsDestroyedOnceAndTheBootStops) {
    std::filesystem::remove(m_server.path() + "/seed/7/seed.json");
    PROGRAM::Main& main = Boot();
    Frame();
    ASSERT_EQ(PROGRAM::Main::intance(), &main);
    HotfixHelper::DestrotGameStartObject();
    Frame();
    EXPECT_EQ(PROGRAM::Main::intance(), nullptr);
    EXPECT_EQ(player().Find("Main"), nullptr);
    HotfixHelper::DestrotGameStartObject();  // nothing left to destroy
    Frame();
}

TEST_F(HotfixHelperTest, TheRestartLoadsTheLoadingSceneReleasesThePersistentObjectsAndBootsTheMainSceneAgain) {
    GAME::InterClassHelper::OnInitialize();
    // A scene bundle for the loading scene and the manifest, in the storage root (plain: no
    // content key here).
    platform::engine::BundleWriter("loading/scene_ab").AddScene("LoadingScene").WriteFile(Root() + "/loading/scene_ab");
    WriteManifest();
    ASSERT_TRUE(InitializeBundles());
    std::vector<std::string> scenes;
    HotfixHelper::SetSceneBuilder([&](std::string_view r_scene) {
        scenes.emplace_back(r_scene);
        if (r_scene == HotfixHelper::kMainScene) Boot();
    });
    platform::engine::SceneObject& kept = player().CreateObject("kept");
    HotfixHelper::RegisterPersistentObject(kept);
    HotfixHelper::RestartMainScene("Loading/Scene", "Loading");
    ASSERT_TRUE(FramesUntil([] { return HotfixHelper::restart().IsCompleted(); }));
    EXPECT_NO_THROW(HotfixHelper::restart().Result());
    EXPECT_EQ(scenes, (std::vector<std::string>{"LoadingScene", "MainScene"}));
    EXPECT_EQ(player().sceneName(), "MainScene");
    EXPECT_EQ(player().Find("kept"), nullptr) << "persistent objects go with the restart";
    ASSERT_NE(m_main, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return m_main->stepCur() != PROGRAM::Main::Step::NONE; }));
}

TEST_F(HotfixHelperTest, ARestartWithoutASceneBundleFailsAndLeavesTheSceneInPlace) {
    WriteManifest();
    ASSERT_TRUE(InitializeBundles());
    platform::engine::BundleWriter("loading/notscene_ab").AddText("x", "y").WriteFile(Root() + "/loading/notscene_ab");
    player().LoadScene("GameScene");
    HotfixHelper::RestartMainScene("Loading/NotScene", "Loading");
    ASSERT_TRUE(FramesUntil([] { return HotfixHelper::restart().IsCompleted(); }));
    EXPECT_EQ(player().sceneName(), "GameScene");
    EXPECT_TRUE(
        HasLine(platform::log::Level::Error, "重启游戏失败，加载不到loading场景，path=Loading/NotScene，name=Loading"));
}

TEST_F(HotfixHelperTest, TheAppIconIsTheBuiltInConfigIconOrNone) {
    testsupport::TempDir resources{"gamehost-resources"};
    platform::device::Current().settings().Set("resources_path", resources.path());
    EXPECT_EQ(HotfixHelper::GetAppIcon(), nullptr) << "missing";
    testsupport::WriteFile(resources.path() + "/Config/icon.png", testsupport::PngBytes(3, 2));
    std::shared_ptr<platform::image::Texture> icon = HotfixHelper::GetAppIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 3);
    EXPECT_EQ(icon->height(), 2);
    platform::engine::BuiltinResources::ResetForTesting();
}

// The soft keyboard's height: the screen below the visible frame of the player's view, asked of
// the Java side on a mobile player; a missing Java side reaches the caller.
TEST_F(HotfixHelperTest, TheKeyboardHeightIsTheScreenBelowThePlayerViewsVisibleFrame) {
    platform::device::Current().settings().Set("platform", "LinuxPlayer");
    EXPECT_EQ(HotfixHelper::GetKeyboardHeight(), 0.0f);
    platform::device::Current().settings().Set("platform", "Android");
    EXPECT_THROW(HotfixHelper::GetKeyboardHeight(), platform::java::JavaException);

    platform::java::JavaBridge& java = platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}});
    platform::java::SetCurrent(&java);
    platform::device::Current().settings().Set("screen_height", "1080");
    EXPECT_EQ(HotfixHelper::GetKeyboardHeight(), 0.0f) << "no keyboard shown";
    const platform::java::JavaValue shown[] = {std::int32_t{300}};
    java.CallStatic("android.view.View", "showKeyboard", "(I)V", shown);
    EXPECT_EQ(HotfixHelper::GetKeyboardHeight(), 300.0f);
    platform::java::SetCurrent(nullptr);
}

TEST_F(HotfixHelperTest, ATypeNeedsTheTableOrALoadedAssembly) {
    EXPECT_FALSE(HotfixHelper::IsHotfixType(core::Value()));
    EXPECT_FALSE(HotfixHelper::IsHotfixType(core::Value("not a type")));
    EXPECT_EQ(HotfixHelper::GetAssetBundleVersion("never/installed_ab"), "");
}

}  // namespace
