// The loader base's log lines and the built-in resources loader over a resources folder of the
// test's own: the path join, missing resources as none, the unsupported operations, unloading.
#include "content/res/AssetLoaderResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/NotImplementedException.h"
#include "platform/device/Device.h"
#include "platform/engine/BundleManifest.h"
#include "platform/engine/TextAsset.h"
#include "tests/content/ResFixture.h"

namespace {

using contenttest::TextOf;
using platform::engine::As;
using platform::engine::TextAsset;
using platform::log::Level;
using VORODE::Asset;
using VORODE::AssetLoaderResources;

// The base's protected log operations, reached through a loader that only adds access to them.
class LoggingLoader final : public VORODE::TAssetLoaderAssetBundle<LoggingLoader> {
public:
    using TAssetLoaderAssetBundle::LogError;
    using TAssetLoaderAssetBundle::LogInfo;

protected:
    std::string PathToAssetBundleName(const std::string& r_path) const override { return r_path; }
    std::string assetBundlePath() const override { return ""; }
    std::string enctryptKey() const override { return ""; }
    core::Bytes Decrypt(const core::Bytes& r_buffer) override { return r_buffer; }
};

class AssetLoaderResourcesTest : public contenttest::ResTest {
protected:
    AssetLoaderResourcesTest() {
        platform::device::Current().settings().Set("resources_path", m_resources.path());
        testsupport::WriteFile(m_resources / "Splash/Configures/configures.json", "{}");
        testsupport::WriteFile(m_resources / "top.txt", "top");
        m_loader = std::make_shared<AssetLoaderResources>();
    }

    testsupport::TempDir m_resources{"gamehost-resources"};
    std::shared_ptr<AssetLoaderResources> m_loader;
};

TEST_F(AssetLoaderResourcesTest, TheBaseWritesInformationOnlyWhileLoggingAndErrorsAlways) {
    auto loader = std::make_shared<LoggingLoader>();
    EXPECT_EQ(loader->platformName(), "");
    EXPECT_EQ(loader->platform(), 11);
    int made = 0;
    loader->LogInfo([&] {
        ++made;
        return std::string("message");
    });
    loader->LogInfo(nullptr);
    loader->LogInfo(std::function<std::string()>());
    loader->SetLog(false);
    loader->LogInfo([&] {
        ++made;
        return std::string("silenced");
    });
    loader->LogError("broken");
    EXPECT_EQ(made, 1);
    const auto lines = log().Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Log's time stamp, two blanks, then the loader's name, "  :  " and the text.
    EXPECT_EQ(lines[0].level, Level::Info);
    EXPECT_EQ(lines[0].text.size(),
              std::string("2026-01-01 00:00:00.000  ").size() + std::string("AssetBundle读取  :  message").size());
    EXPECT_TRUE(lines[0].text.ends_with("  AssetBundle读取  :  message")) << lines[0].text;
    EXPECT_EQ(lines[1].level, Level::Error);
    EXPECT_TRUE(lines[1].text.ends_with("  AssetBundle读取  :  broken")) << lines[1].text;
}

TEST_F(AssetLoaderResourcesTest, PathAndNameAreJoinedWithTheLineAlwaysShowingTheSlash) {
    EXPECT_TRUE(m_loader->OnInitialize());
    EXPECT_EQ(TextOf(m_loader->Load("Splash/Configures", "configures")), "{}");
    EXPECT_EQ(TextOf(m_loader->Load("", "top")), "top");
    const auto infos = Infos();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_TRUE(infos[0].ends_with("Resources读取  :  >>Load Splash/Configures/configures"));
    EXPECT_TRUE(infos[1].ends_with("Resources读取  :  >>Load /top"));
    EXPECT_FALSE(m_loader->Load("Splash", "absent"));
    EXPECT_TRUE(Errors().empty());

    EXPECT_TRUE(m_loader->Load<TextAsset>("", "top"));
    EXPECT_FALSE(m_loader->Load<platform::engine::BundleManifest>("", "top"));
    ASSERT_TRUE(m_loader->LoadAll("Splash"));
    EXPECT_EQ(m_loader->LoadAll("Splash")->size(), 1u);
    EXPECT_EQ(m_loader->LoadAll<TextAsset>("")->size(), 2u);
}

TEST_F(AssetLoaderResourcesTest, AsynchronousLoadsCompleteFromTheNextFrameWithNoneForAMissingResource) {
    auto found = m_loader->LoadAsyncTask("Splash/Configures", "configures");
    auto missing = m_loader->LoadAsyncTask("Splash", "absent");
    auto wrongType = m_loader->LoadAsyncTask<platform::engine::BundleManifest>("", "top");
    std::vector<std::string> called;
    m_loader->LoadAsync("", "top", [&](const Asset& r_asset) { called.push_back(TextOf(r_asset)); });
    m_loader->LoadAsync<TextAsset>("", "top", [&](const std::shared_ptr<TextAsset>& r_asset) {
        called.push_back(r_asset ? r_asset->text() : "<none>");
    });
    m_loader->LoadAsync("", "top", nullptr);
    EXPECT_FALSE(found.IsCompleted());
    Frame();
    ASSERT_TRUE(found.IsCompleted() && missing.IsCompleted() && wrongType.IsCompleted());
    EXPECT_EQ(TextOf(found.Result()), "{}");
    EXPECT_FALSE(missing.Result());
    EXPECT_FALSE(wrongType.Result());
    EXPECT_EQ(called, (std::vector<std::string>{"top", "top"}));
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Infos().front().ends_with("Resources读取  :  >>LoadAsyncTask Splash/Configures/configures"));
}

TEST_F(AssetLoaderResourcesTest, AnAsynchronousLoadThatFailsStillCompletesWithNone) {
    ShutDownPlayer();  // the engine can no longer start asynchronous loads
    auto task = m_loader->LoadAsyncTask("", "top");
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
    int calls = 0;
    m_loader->LoadAsync("", "top", [&](const Asset& r_asset) {
        ++calls;
        EXPECT_FALSE(r_asset);
        throw std::runtime_error("callback failure");
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(HasError("Resources异步读取出错 : top , "));
    EXPECT_TRUE(HasError("Resources异步读取回调出错 : top , callback failure"));
}

TEST_F(AssetLoaderResourcesTest, UnsupportedOperationsThrowTheirMessagesBeforeAnyLine) {
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"Resources不支持LoadAllAsync", [&] { m_loader->LoadAllAsync("a", nullptr); }},
        {"Resources不支持LoadAllAsync", [&] { m_loader->LoadAllAsync<TextAsset>("a", nullptr); }},
        {"Resources不支持LoadAllAsyncTask", [&] { (void)m_loader->LoadAllAsyncTask("a"); }},
        {"Resources不支持LoadAllAsyncTask", [&] { (void)m_loader->LoadAllAsyncTask<TextAsset>("a"); }},
        {"Resources不支持LoadScene", [&] { m_loader->LoadScene("a", "b"); }},
        {"Resources不支持LoadSceneAsyncTask", [&] { (void)m_loader->LoadSceneAsyncTask("a", "b"); }},
        {"Resources不支持LoadSceneAsync", [&] { m_loader->LoadSceneAsync("a", "b", nullptr); }},
    };
    for (const auto& [message, call] : cases) {
        SCOPED_TRACE(message);
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const core::NotImplementedException& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    EXPECT_TRUE(log().Lines().empty());
}

TEST_F(AssetLoaderResourcesTest, UnloadAssetIgnoresNoneAndDestroyedAssets) {
    Asset top = m_loader->Load("", "top");
    m_loader->UnloadAsset(nullptr);
    m_loader->UnloadAsset(top);
    EXPECT_FALSE(platform::engine::Alive(top));
    m_loader->UnloadAsset(top);  // already gone: nothing
    EXPECT_TRUE(platform::engine::Alive(m_loader->Load("", "top")));
    auto unused = m_loader->UnloadUnusedAssets();
    Frame();
    EXPECT_TRUE(unused->isDone());
}

}  // namespace
