// The resource manager over a storage root of bundles and a resources folder: which loader a load
// type reaches, bundle names from paths, the key through the call table, the log switch, fresh
// loaders and use before start-up.
#include "content/res/ResManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/util/NotImplementedException.h"
#include "core/util/NullReferenceException.h"
#include "platform/device/Device.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/TextAsset.h"
#include "tests/content/ResFixture.h"

namespace {

using contenttest::TextOf;
using platform::engine::BundleWriter;
using platform::engine::TextAsset;
using VORODE::EABLoadType;
using VORODE::ResManager;

constexpr const char* kKey = "content-key-1234";

EABLoadType Type(int r_value) { return static_cast<EABLoadType>(r_value); }

class ResManagerTest : public contenttest::ResTest {
protected:
    ResManagerTest() {
        platform::device::Current().settings().Set("resources_path", m_resources.path());
        testsupport::WriteFile(m_resources / "Other/Common/DllGameMain.dll.txt", "from resources");
    }

    // The manifest and two bundles, enciphered with r_key when set; the shared loaders made and
    // the manifest open.
    void Start(const std::string& r_key = "") {
        WriteManifest({{"other/common_ab", {"ui/main_ab"}}, {"ui/main_ab", {}}}, r_key);
        Write("other/common_ab", BundleWriter("other/common_ab").AddText("DllGameMain.dll", "from bundle"), r_key);
        WriteContent("ui/main_ab", r_key);
        ResManager::OnInitialize();
        ResManager::SetAssetBundleEnctryptKey(r_key);
        auto open = ResManager::OnInitializeAssetBundleAsync();
        ASSERT_TRUE(Await(open));
        ASSERT_TRUE(open.Result());
        log().Clear();
    }

    testsupport::TempDir m_resources{"gamehost-resources"};
};

TEST_F(ResManagerTest, OnlyLoadTypeOneReachesTheBuiltInResources) {
    Start();
    const std::vector<std::pair<int, std::string>> table = {
        {0, "from bundle"}, {1, "from resources"}, {5, "from bundle"}, {-1, "from bundle"}};
    for (const auto& [type, expected] : table) {
        SCOPED_TRACE(type);
        EXPECT_EQ(TextOf(ResManager::Load("Other/Common", "DllGameMain.dll", Type(type))), expected);
        auto task = ResManager::LoadAsyncTask<TextAsset>("Other/Common", "DllGameMain.dll", Type(type));
        ASSERT_TRUE(Await(task));
        ASSERT_TRUE(task.Result());
        EXPECT_EQ(task.Result()->text(), expected);
    }
    EXPECT_THROW(ResManager::LoadScene("Other/Common", "x", EABLoadType::RESOURCE), core::NotImplementedException);
    EXPECT_THROW(ResManager::LoadAllAsync("Other/Common", EABLoadType::RESOURCE, nullptr),
                 core::NotImplementedException);
}

TEST_F(ResManagerTest, BundleNamesAreTheLowerCasedPathWithBackslashesAsSlashes) {
    Start();
    EXPECT_EQ(TextOf(ResManager::Load("UI/Main", "ui/main_ab.txt", EABLoadType::AB)), "ui/main_ab");
    EXPECT_EQ(TextOf(ResManager::Load("Other\\Common", "DllGameMain.dll", EABLoadType::AB)), "from bundle");
    // Every letter changes case, the same whatever the device's language: "I" is always "i".
    Write("ui/écran_ab", BundleWriter("ui/écran_ab").AddText("x", "accented"));
    Write("ui/icon_ab", BundleWriter("ui/icon_ab").AddText("x", "plain i"));
    WriteManifest({{"ui/écran_ab", {}}, {"ui/icon_ab", {}}});
    auto fresh = ResManager::CreateAssetLoader(EABLoadType::AB);
    ASSERT_TRUE(fresh->OnInitialize());
    EXPECT_EQ(TextOf(fresh->Load("UI/Écran", "x")), "accented");
    EXPECT_EQ(TextOf(fresh->Load("UI/ICON", "x")), "plain i");
    fresh->Dispose();
}

TEST_F(ResManagerTest, EncipheredBundlesAreDecipheredThroughTheCallTable) {
    GAME::InterClassHelper::OnInitialize();
    Start(kKey);
    EXPECT_EQ(TextOf(ResManager::Load("Other/Common", "DllGameMain.dll", EABLoadType::AB)), "from bundle");
    for (const auto& line : log().Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;

    // Without the table's row the ciphertext itself is handed to the store, which refuses it.
    ResManager::UnloadAllBundleAsset(false);
    GAME::InterClassHelper::SetAdaptor(nullptr);
    EXPECT_FALSE(ResManager::Load("Other/Common", "DllGameMain.dll", EABLoadType::AB));
    EXPECT_TRUE(HasError(">>>ab 文件读取失败 {other/common_ab} "));
}

TEST_F(ResManagerTest, ShowLogSilencesTheSharedLoadersInformationOnly) {
    Start();
    auto fresh = ResManager::CreateAssetLoader(EABLoadType::RESOURCE);
    ResManager::showLog(false);
    ResManager::Load("Other/Common", "DllGameMain.dll", EABLoadType::AB);
    ResManager::Load("Other/Common", "DllGameMain.dll", EABLoadType::RESOURCE);
    ResManager::Load("Nowhere", "x", EABLoadType::AB);
    EXPECT_TRUE(Infos().empty());
    EXPECT_TRUE(HasError(">>>读取 AssetBundle 失败 {nowhere_ab}"));
    fresh->Load("Other/Common", "DllGameMain.dll");
    ASSERT_EQ(Infos().size(), 1u);
    EXPECT_TRUE(Infos().front().ends_with("Resources读取  :  >>Load Other/Common/DllGameMain.dll"));
    EXPECT_TRUE(fresh->log());
}

TEST_F(ResManagerTest, AFreshBundleLoaderDisposedLeavesTheSharedCacheAlone) {
    Start();
    auto shared = ResManager::Load("UI/Main", "ui/main_ab.txt", EABLoadType::AB);
    auto fresh = ResManager::CreateAssetLoader(EABLoadType::AB);
    EXPECT_EQ(fresh->platform(), 11);
    EXPECT_EQ(fresh->platformName(), "Android");
    EXPECT_FALSE(fresh->Load("Other/Common", "DllGameMain.dll")) << "a fresh loader has no manifest";
    ASSERT_TRUE(fresh->OnInitialize());
    ResManager::UnloadAssetBundleAsset("Other/Common", false, false);  // not open in the shared loader
    EXPECT_EQ(TextOf(fresh->Load("Other/Common", "DllGameMain.dll")), "from bundle");
    fresh->Dispose();

    const auto opened = platform::engine::Bundle::filesOpened();
    EXPECT_EQ(ResManager::Load("UI/Main", "ui/main_ab.txt", EABLoadType::AB), shared);
    EXPECT_EQ(platform::engine::Bundle::filesOpened(), opened);
}

TEST_F(ResManagerTest, UsingALoaderBeforeStartUpIsANullReference) {
    EXPECT_EQ(ResManager::GetPlatformName(), "Android");
    EXPECT_FALSE(ResManager::RES_EDITOR());
    EXPECT_TRUE(ResManager::CreateAssetLoader(EABLoadType::AB));
    EXPECT_TRUE(ResManager::UnloadUnusedResourcesAssets());
    const std::vector<std::function<void()>> calls = {
        [] { ResManager::Load("a", "b", EABLoadType::AB); },
        [] { ResManager::Load("a", "b", EABLoadType::RESOURCE); },
        [] { ResManager::showLog(true); },
        [] { ResManager::UnloadResourcesAsset(nullptr); },
        [] { ResManager::UnloadAllBundleAsset(false); },
        [] { ResManager::UnloadAssetBundleAsset("a", false, false); },
        [] { ResManager::UnloadAssetBundleAsset([](const std::string&) { return true; }, false); },
        [] { (void)ResManager::OnInitializeAssetBundleAsync(); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(calls[i](), core::NullReferenceException);
    }
    ResManager::OnInitialize();
    EXPECT_EQ(ResManager::GetPlatformName(), "Android");
    EXPECT_EQ(ResManager::platform(), 11);
    EXPECT_NO_THROW(ResManager::UnloadResourcesAsset(nullptr));
}

}  // namespace
