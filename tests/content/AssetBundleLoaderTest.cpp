// The asset-bundle loader over bundles in a temporary storage root: the manifest, the dependency
// walk, blocking and shared asynchronous opens (plain and enciphered), failures, unloading and the
// callbacks' once-only rule. Frames are run by the test player; asynchronous loads complete from
// its frame ticks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/NullReferenceException.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/TextAsset.h"
#include "tests/content/ResFixture.h"

namespace {

using platform::engine::As;
using platform::engine::Bundle;
using platform::engine::BundleWriter;
using platform::engine::TextAsset;
using VORODE::Asset;
using VORODE::AssetArray;

constexpr const char* kKey = "content-key-1234";

// ui/main depends on atlas and font; atlas on font and shared; font on shared; shared back on
// ui/main (a diamond with a cycle).
const platform::engine::BundleManifest::Lists kLists = {
    {"ui/main_ab", {"atlas_ab", "font_ab"}},
    {"atlas_ab", {"font_ab", "shared_ab"}},
    {"font_ab", {"shared_ab"}},
    {"shared_ab", {"ui/main_ab"}},
};
const std::vector<std::string> kMainAndDependencies = {"ui/main_ab", "atlas_ab", "font_ab", "shared_ab"};

std::vector<std::string> Sorted(std::vector<std::string> r_names) {
    std::sort(r_names.begin(), r_names.end());
    return r_names;
}

using contenttest::TextOf;

class AssetBundleLoaderTest : public contenttest::ResTest, public ::testing::WithParamInterface<bool> {
protected:
    bool enciphered() const { return GetParam(); }
    std::string key() const { return enciphered() ? kKey : ""; }

    // The four bundles of kLists and their manifest, written with the parameter's key.
    std::shared_ptr<contenttest::TestBundleLoader> Prepared() {
        WriteManifest(kLists, key());
        for (const auto& name : kMainAndDependencies) WriteContent(name, key());
        auto loader = MakeLoader(key());
        EXPECT_TRUE(loader->OnInitialize());
        log().Clear();
        return loader;
    }
};

INSTANTIATE_TEST_SUITE_P(PlainAndEnciphered, AssetBundleLoaderTest, ::testing::Bool(),
                         [](const auto& r_info) { return r_info.param ? "Enciphered" : "Plain"; });

TEST_P(AssetBundleLoaderTest, DependenciesAreWalkedDepthFirstInManifestOrderEachOnce) {
    auto loader = Prepared();
    EXPECT_EQ(loader->GetAllDependencies("ui/main_ab"), kMainAndDependencies);
    EXPECT_EQ(loader->GetAllDependencies("font_ab"),
              (std::vector<std::string>{"font_ab", "shared_ab", "ui/main_ab", "atlas_ab"}));
    EXPECT_EQ(loader->GetAllDependencies("ui\\main_ab").front(), "ui/main_ab");
    EXPECT_EQ(loader->GetAllDependencies("lonely_ab"), std::vector<std::string>{"lonely_ab"});
}

TEST_P(AssetBundleLoaderTest, ABlockingLoadOpensTheBundleWithItsDependenciesOnce) {
    auto loader = Prepared();
    const auto opened = Bundle::filesOpened();
    const int decrypts = loader->decrypts;
    EXPECT_EQ(TextOf(loader->Load("ui/main", "ui/main_ab.txt")), "ui/main_ab");
    EXPECT_EQ(loader->CachedNames(), kMainAndDependencies);
    EXPECT_EQ(TextOf(loader->Load("ui\\main", "ui/main_ab.txt", &TextAsset::StaticType())), "ui/main_ab");
    EXPECT_EQ(TextOf(loader->Load<TextAsset>("font", "font_ab.txt")), "font_ab");
    EXPECT_FALSE(loader->Load("ui/main", "absent"));
    if (enciphered())
        EXPECT_EQ(loader->decrypts - decrypts, 4);
    else
        EXPECT_EQ(Bundle::filesOpened() - opened, 4u);

    AssetArray all = loader->LoadAll("atlas");
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ(TextOf(all->front()), "atlas_ab");
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Infos().front().ends_with("AssetBundle读取  :  >>Load ui/main_ab/ui/main_ab.txt")) << Infos().front();
}

TEST_P(AssetBundleLoaderTest, TwoAsynchronousLoadsOfOneBundleShareOneOpen) {
    auto loader = Prepared();
    const auto opened = Bundle::filesOpened();
    const int decrypts = loader->decrypts;
    auto first = loader->LoadAsyncTask("ui/main", "ui/main_ab.txt");
    auto second = loader->LoadAsyncTask<TextAsset>("ui/main", "ui/main_ab.txt");
    EXPECT_FALSE(first.IsCompleted());  // completes from the frame ticks, never inside the call
    ASSERT_TRUE(Await(first) && Await(second));
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(TextOf(first.Result()), "ui/main_ab");
    EXPECT_EQ(loader->CachedNames(), kMainAndDependencies);
    if (enciphered())
        EXPECT_EQ(loader->decrypts - decrypts, 4);
    else
        EXPECT_EQ(Bundle::filesOpened() - opened, 4u);

    // Cached now: no further file, and the asset load alone takes one frame.
    auto third = loader->LoadAsyncTask("ui/main", "ui/main_ab.txt");
    Frame();
    ASSERT_TRUE(third.IsCompleted());
    EXPECT_EQ(third.Result(), first.Result());
    EXPECT_EQ(Bundle::filesOpened() - opened, enciphered() ? 0u : 4u);
    EXPECT_TRUE(Errors().empty());
}

TEST_P(AssetBundleLoaderTest, AMissingBundleGivesNoneAndALaterRequestReadsTheFileAgain) {
    WriteManifest({{"gone_ab", {}}}, key());
    auto loader = MakeLoader(key());
    ASSERT_TRUE(loader->OnInitialize());
    auto missing = loader->LoadAsyncTask("gone", "gone_ab.txt");
    ASSERT_TRUE(Await(missing));
    EXPECT_FALSE(missing.Result());
    EXPECT_TRUE(HasError(">>>ab 文件读取失败 {gone_ab} "));
    EXPECT_TRUE(HasError(">>>读取 AssetBundle 失败 {gone_ab}"));
    EXPECT_TRUE(HasError(">>>ab 文件不存在 " + Root() + "/gone_ab"));
    if (enciphered()) {
        EXPECT_TRUE(HasError(">>>ab 文件读取失败 {gone_ab}  :  Could not find file"));
    }
    EXPECT_TRUE(loader->CachedNames().empty());

    WriteContent("gone_ab", key());
    auto found = loader->LoadAsyncTask("gone", "gone_ab.txt");
    ASSERT_TRUE(Await(found));
    EXPECT_EQ(TextOf(found.Result()), "gone_ab");
}

// Under a dependency's name: nothing, a folder, or a FIFO. Each is a failed open of that name
// alone, and none holds the open up (a FIFO's open would wait for a writer).
TEST_P(AssetBundleLoaderTest, ADependencyThatIsNoRegularFileFailsWithoutWaiting) {
    WriteManifest({{"ui/main_ab", {"folder_ab", "fifo_ab", "absent_ab"}}}, key());
    WriteContent("ui/main_ab", key());
    std::filesystem::create_directories(Root() + "/folder_ab");
    ASSERT_EQ(::mkfifo((Root() + "/fifo_ab").c_str(), 0600), 0);
    auto loader = MakeLoader(key());
    ASSERT_TRUE(loader->OnInitialize());
    EXPECT_EQ(TextOf(loader->Load("ui/main", "ui/main_ab.txt")), "ui/main_ab");
    EXPECT_EQ(loader->CachedNames(), std::vector<std::string>{"ui/main_ab"});
    for (const std::string name : {"folder_ab", "fifo_ab", "absent_ab"}) {
        SCOPED_TRACE(name);
        if (enciphered())
            EXPECT_TRUE(HasError("读取文件出错 : " + name + " , "));
        else
            EXPECT_TRUE(HasError(">>>ab 文件不存在 {" + name + "} "));
    }
}

TEST_P(AssetBundleLoaderTest, ABlockingLoadDuringAnAsynchronousOpenKeepsOneCopy) {
    auto loader = Prepared();
    auto pending = loader->LoadAsyncTask("shared", "shared_ab.txt");
    EXPECT_EQ(TextOf(loader->Load("shared", "shared_ab.txt")), "shared_ab");
    ASSERT_TRUE(Await(pending));
    // The asynchronous open came second and was refused by the store, but its request finds the
    // bundle that the blocking load cached.
    EXPECT_EQ(TextOf(pending.Result()), "shared_ab");
    EXPECT_TRUE(HasError("can't be loaded because another AssetBundle with the same files is already loaded"));
    EXPECT_EQ(loader->CachedNames().size(), 4u);
}

TEST_P(AssetBundleLoaderTest, ASecondManifestOpenIsTrueWithoutAFileOrALine) {
    auto loader = Prepared();
    const auto opened = Bundle::filesOpened();
    const int decrypts = loader->decrypts;
    EXPECT_TRUE(loader->OnInitialize());
    auto again = loader->OnInitializeAsync();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.Result());
    EXPECT_EQ(Bundle::filesOpened(), opened);
    EXPECT_EQ(loader->decrypts, decrypts);
    EXPECT_TRUE(log().Lines().empty());
}

TEST_P(AssetBundleLoaderTest, TheAsynchronousManifestOpenReadsTheManifest) {
    WriteManifest(kLists, key());
    for (const auto& name : kMainAndDependencies) WriteContent(name, key());
    auto loader = MakeLoader(key());
    auto open = loader->OnInitializeAsync();
    EXPECT_FALSE(open.IsCompleted());
    ASSERT_TRUE(Await(open));
    EXPECT_TRUE(open.Result());
    EXPECT_TRUE(loader->manifestOpen());
    EXPECT_EQ(loader->GetAllDependencies("ui/main_ab"), kMainAndDependencies);
    EXPECT_TRUE(Infos().front().ends_with("AssetBundle读取  :  读取manifest文件 : " + Root() + "/Android"));
    // The manifest bundle is closed again: it can be opened anew.
    EXPECT_TRUE(MakeLoader(key())->OnInitialize());
}

TEST_P(AssetBundleLoaderTest, AManifestFileThatIsMissingOrNotABundleIsFalse) {
    const std::string failed = "AssetBundle.OnInitializeAsync失败 , 读取" + Root() + "/Android失败";
    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        log().Clear();
        auto loader = MakeLoader(key());
        bool opened = true;
        if (async) {
            auto task = loader->OnInitializeAsync();
            ASSERT_TRUE(Await(task));
            opened = task.Result();
        } else {
            opened = loader->OnInitialize();
        }
        EXPECT_FALSE(opened);
        EXPECT_TRUE(HasError(enciphered() ? failed + " , Could not find file" : failed));
    }
    testsupport::WriteFile(Root() + "/Android", "not a bundle at all");
    log().Clear();
    EXPECT_FALSE(MakeLoader(key())->OnInitialize());
    EXPECT_TRUE(HasError("AssetBundle读取  :  读取assetbundle出错, path = " + Root() + "/Android"));
}

TEST_P(AssetBundleLoaderTest, AManifestBundleWithoutItsManifestLeavesEveryOpenFailing) {
    Write("Android", BundleWriter("manifest").AddText("readme", "no manifest here"), key());
    WriteContent("ui/main_ab", key());
    auto loader = MakeLoader(key());
    EXPECT_TRUE(loader->OnInitialize());
    EXPECT_FALSE(loader->manifestOpen());
    EXPECT_FALSE(loader->Load("ui/main", "ui/main_ab.txt"));
    EXPECT_TRUE(HasError("读取ui/main_ab的依赖出错, manifest == null"));
    EXPECT_TRUE(HasError(">>>读取 AssetBundle 失败 {ui/main_ab}"));
    EXPECT_TRUE(HasError(">>>ab 文件不存在 " + Root() + "/ui/main_ab -- {ui/main_ab.txt}"));
    auto async = loader->LoadAsyncTask("ui/main", "ui/main_ab.txt");
    ASSERT_TRUE(Await(async));
    EXPECT_FALSE(async.Result());
    EXPECT_THROW(loader->Unload("ui/main", true, false), core::NullReferenceException);
    EXPECT_NO_THROW(loader->Unload("ui/main", false, false));
}

TEST_P(AssetBundleLoaderTest, UnloadingClosesWhatItNamesWithoutCounting) {
    auto loader = Prepared();
    Asset main = loader->Load("ui/main", "ui/main_ab.txt");
    Asset font = loader->Load("font", "font_ab.txt");

    loader->Unload("ui/main", false, false);
    EXPECT_EQ(Sorted(loader->CachedNames()), (std::vector<std::string>{"atlas_ab", "font_ab", "shared_ab"}));
    loader->Unload("atlas", true, false);  // atlas and everything it depends on, shared ones included
    EXPECT_TRUE(loader->CachedNames().empty());
    EXPECT_TRUE(platform::engine::Alive(main) && platform::engine::Alive(font));
    EXPECT_EQ(TextOf(font), "font_ab");

    font = loader->Load("font", "font_ab.txt");
    loader->Unload([](const std::string&) { return true; }, true);
    EXPECT_TRUE(loader->CachedNames().empty());
    EXPECT_FALSE(platform::engine::Alive(font));
    const auto infos = Infos();
    EXPECT_NE(
        std::find_if(infos.begin(), infos.end(),
                     [](const auto& r_line) {
                         return r_line.ends_with("AssetBundle读取  :  调用Unload(System.Func<string, bool>, bool)");
                     }),
        infos.end());

    loader->Load("ui/main", "ui/main_ab.txt");
    loader->Unload([](const std::string& r_name) { return r_name.starts_with("ui/"); }, false);
    EXPECT_EQ(Sorted(loader->CachedNames()), (std::vector<std::string>{"atlas_ab", "font_ab", "shared_ab"}));
    log().Clear();
    loader->UnloadAll(false);
    EXPECT_TRUE(loader->CachedNames().empty());
    EXPECT_EQ(log().Lines().size(), 4u);  // "调用UnloadAll" and one line per bundle
}

TEST_P(AssetBundleLoaderTest, ABundleStillCachedIsReturnedAfterItsDependencyWasUnloaded) {
    auto loader = Prepared();
    loader->Load("ui/main", "ui/main_ab.txt");
    loader->Unload("font", false, false);
    EXPECT_EQ(TextOf(loader->Load("ui/main", "ui/main_ab.txt")), "ui/main_ab");
    EXPECT_EQ(Sorted(loader->CachedNames()), (std::vector<std::string>{"atlas_ab", "shared_ab", "ui/main_ab"}));
}

TEST_P(AssetBundleLoaderTest, DisposingClosesTheBundlesAndKeepsTheirAssets) {
    auto loader = Prepared();
    Asset main = loader->Load("ui/main", "ui/main_ab.txt");
    loader->Dispose();
    EXPECT_TRUE(loader->CachedNames().empty());
    EXPECT_TRUE(platform::engine::Alive(main));
    EXPECT_TRUE(Bundle::AllLoaded().empty());
}

TEST_P(AssetBundleLoaderTest, ScenesAnswerTheStreamedSceneFlagForEveryName) {
    WriteManifest({{"scenes/loading_ab", {}}, {"ui/main_ab", {}}}, key());
    Write("scenes/loading_ab", BundleWriter("scenes/loading_ab").AddScene("Loading"), key());
    WriteContent("ui/main_ab", key());
    auto loader = MakeLoader(key());
    ASSERT_TRUE(loader->OnInitialize());
    EXPECT_TRUE(loader->LoadScene("scenes/loading", "anything"));
    EXPECT_TRUE(loader->LoadScene("scenes/loading", ""));
    EXPECT_TRUE(Bundle::SceneAvailable("Loading"));
    auto content = loader->LoadSceneAsyncTask("ui/main", "Loading");
    ASSERT_TRUE(Await(content));
    EXPECT_FALSE(content.Result());
    std::map<std::string, bool> answers;
    loader->LoadSceneAsync("missing/scene", "x", [&](bool r_scenes) { answers["missing"] = r_scenes; });
    loader->LoadSceneAsync("scenes/loading", "x", [&](bool r_scenes) { answers["loading"] = r_scenes; });
    ASSERT_TRUE(FramesUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::map<std::string, bool>{{"loading", true}, {"missing", false}}));
}

// Only enciphered bundles have a stored length for the cipher to reject.
class EncipheredBundleTest : public AssetBundleLoaderTest {};
INSTANTIATE_TEST_SUITE_P(Enciphered, EncipheredBundleTest, ::testing::Values(true));

TEST_P(EncipheredBundleTest, ABundleTheCipherRejectsIsNotOpenedAndItsWaitersGetNone) {
    auto loader = Prepared();
    WriteContent("atlas_ab", "another-key-5678");
    auto first = loader->LoadAsyncTask("atlas", "atlas_ab.txt");
    auto second = loader->LoadAsyncTask("atlas", "atlas_ab.txt");
    ASSERT_TRUE(Await(first) && Await(second));
    EXPECT_FALSE(first.Result());
    EXPECT_FALSE(second.Result());
    EXPECT_TRUE(HasError(">>>ab 文件读取失败 {atlas_ab} "));
    EXPECT_FALSE(loader->Load("atlas", "atlas_ab.txt"));
    const auto cached = loader->CachedNames();
    EXPECT_EQ(std::count(cached.begin(), cached.end(), "atlas_ab"), 0);
}

TEST_P(AssetBundleLoaderTest, LoadAllAsyncOfABundleThatCannotBeOpenedCallsBackOnceWithNone) {
    auto loader = Prepared();
    std::vector<AssetArray> calls;
    loader->LoadAllAsync("absent", [&](const AssetArray& r_all) { calls.push_back(r_all); });
    ASSERT_TRUE(FramesUntil([&] { return !calls.empty(); }));
    Frames(3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls.front());

    std::vector<VORODE::TypedArray<TextAsset>> typed;
    loader->LoadAllAsync<TextAsset>("font", [&](const auto& r_all) { typed.push_back(r_all); });
    ASSERT_TRUE(FramesUntil([&] { return !typed.empty(); }));
    ASSERT_TRUE(typed.front());
    ASSERT_EQ(typed.front()->size(), 1u);
    EXPECT_EQ(typed.front()->front()->text(), "font_ab");
}

TEST_P(AssetBundleLoaderTest, AThrowingCallbackIsCalledOnce) {
    auto loader = Prepared();
    int calls = 0;
    loader->LoadAsync("ui/main", "ui/main_ab.txt", [&](const Asset&) {
        ++calls;
        throw std::runtime_error("callback failure");
    });
    int allCalls = 0;
    loader->LoadAllAsync("ui/main", [&](const AssetArray&) {
        ++allCalls;
        throw std::runtime_error("callback failure");
    });
    ASSERT_TRUE(FramesUntil([&] { return calls == 1 && allCalls == 1; }));
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(allCalls, 1);
    EXPECT_TRUE(HasError(">>>读取 Exception 失败 ui/main_ab{callback failure} -- {"));
}

TEST_P(AssetBundleLoaderTest, ARetryFromTheCallbackOfAFailedOpenCompletes) {
    WriteManifest({{"late_ab", {}}}, key());
    auto loader = MakeLoader(key());
    ASSERT_TRUE(loader->OnInitialize());
    std::vector<std::string> results;
    loader->LoadAsync("late", "late_ab.txt", [&](const Asset& r_first) {
        results.push_back(TextOf(r_first));
        WriteContent("late_ab", key());
        loader->LoadAsync("late", "late_ab.txt", [&](const Asset& r_second) { results.push_back(TextOf(r_second)); });
    });
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<std::string>{"<none>", "late_ab"}));
}

TEST_P(AssetBundleLoaderTest, ManifestNamesThatClimbOutOfTheFolderAreMissingFiles) {
    auto loader = MakeLoader(key());
    loader->root = Root() + "/ab";
    WriteManifest({{"ui/main_ab", {"../outside_ab", "/etc/passwd"}}}, key(), "ab/Android");
    Write("outside_ab", BundleWriter("outside_ab").AddText("secret", "outside"), key());
    Write("ab/ui/main_ab", BundleWriter("ui/main_ab").AddText("ui/main_ab.txt", "ui/main_ab"), key());
    ASSERT_TRUE(loader->OnInitialize());
    EXPECT_EQ(TextOf(loader->Load("ui/main", "ui/main_ab.txt")), "ui/main_ab");
    EXPECT_EQ(loader->CachedNames(), std::vector<std::string>{"ui/main_ab"});
    if (enciphered())
        EXPECT_TRUE(HasError("读取文件出错 : ../outside_ab , "));
    else
        EXPECT_TRUE(HasError(">>>ab 文件不存在 {../outside_ab} "));
    auto async = loader->LoadAsyncTask("../outside", "secret");
    ASSERT_TRUE(Await(async));
    EXPECT_FALSE(async.Result());
}

}  // namespace
