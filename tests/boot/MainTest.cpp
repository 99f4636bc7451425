#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "boot/HotfixHelper.h"
#include "bridges/GamePlatform.h"
#include "core/util/HostTemporary.h"
#include "core/util/WholeFile.h"
#include "tests/boot/BootFixture.h"
#include "tests/support/FaultServer.h"

namespace {

using boottest::BootTest;
using PROGRAM::Main;
using Step = PROGRAM::Main::Step;
using platform::log::Level;
using testsupport::FaultServer;

class MainBootTest : public BootTest {};

TEST_F(MainBootTest, AFreshStorageRootRunsEveryStepOnItsOwnFrameUpToTheMissingAssembly) {
    WriteBuildValues(true);
    Package("pkg-1", {{"ui/old_ab", "old bundle"}});
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(12)) << "the list holds no assembly bundle";
    EXPECT_EQ(DialogButton(), "重試");

    std::vector<std::string> started;
    for (const auto& line : log().Texts(Level::Info))
        if (line.starts_with("开始step -> ")) started.push_back(line.substr(std::string("开始step -> ").size()));
    EXPECT_EQ(started, (std::vector<std::string>{"UNZIP_ASSETSTREAM", "UNZIP_ASSETSTREAM_QP", "DOWNLOAD_SEED",
                                                 "CHECK_SUB_VER", "UPDATE_ABFOLDER", "GET_SUB_VER", "UPDATE_MD5",
                                                 "UPDATE_RESOURCE", "UPDATE_HOTFIX_CONFIG", "INITIALIZE_RESOURCE",
                                                 "LOAD_DLL_NATIVE", "LOAD_DLL_DATA"}));
    EXPECT_TRUE(HasLine(Level::Error, "splash为空"));

    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    EXPECT_EQ(setting.unZipAssetStreamKey, "pkg-1") << ::testing::PrintToString(log().Texts(Level::Error));
    EXPECT_EQ(setting.abFolder, "f20");
    EXPECT_EQ(setting.subver, "2");
    ASSERT_NE(setting.abVersions.Find("ui/a_ab"), nullptr);
    EXPECT_EQ(*setting.abVersions.Find("ui/a_ab"), boottest::Md5(m_bundles["ui/a_ab"]));
    ASSERT_NE(setting.abVersions.Find("ui/old_ab"), nullptr) << "the packaged bundle is recorded";
    EXPECT_TRUE(std::filesystem::exists(Root() + "/ui/old_ab"));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/conf.bytes")) << "the seed is not kept";

    // Reloaded from the file: what the next start sees.
    GAME::GameSettingNative::ForgetInstance();
    EXPECT_EQ(GAME::GameSettingNative::instance().abFolder, "f20");
    ASSERT_NE(GAME::GameSettingNative::instance().abVersions.Find("Android"), nullptr);

    EXPECT_EQ(Main::url_download(), m_nginx.Url("/ab") + "/A/7/f20/Android");
    EXPECT_EQ(GAME::HotfixConfigure::Get("greeting"), "hello");
    EXPECT_EQ(GAME::ServerUrlInfomation::apiUrls()->at(0), "http://api.example") << "the newer sub-version file";
    EXPECT_EQ(main.screen().version.text, "release1.7.f20(2.0.0.46)");
    EXPECT_TRUE(main.isDownloading());
    EXPECT_EQ(main.screen().downloadTotal, m_bundles["Android"].size() + m_bundles["ui/a_ab"].size())
        << "what the screen shows of the download";
    EXPECT_EQ(main.screen().loading.text, "");
    EXPECT_TRUE(main.screen().gameStartPanel.active);
    EXPECT_TRUE(HasLine(Level::Info, "subver是否需要下载?(True)"));
}

TEST_F(MainBootTest, ListsThatStartWithAByteOrderMarkAreReadWithoutIt) {
    const std::string mark = "\xEF\xBB\xBF";
    Package("pkg-1", {{"ui/old_ab", "old bundle"}}, mark);
    const std::string list = BundleDir() + "/main.md5";
    testsupport::WriteFile(list, mark + boottest::AsText(core::WholeFile::Read(list)));
    Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(12)) << "the manifest was found: only the assembly is missing";
    const GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    EXPECT_NE(setting.abVersions.Find("Android"), nullptr);
    EXPECT_NE(setting.abVersions.Find("ui/old_ab"), nullptr) << "the packaged list's first line";
    EXPECT_EQ(setting.abVersions.Find(mark + "Android"), nullptr);
    EXPECT_EQ(setting.abVersions.Find(mark + "ui/old_ab"), nullptr);
}

TEST_F(MainBootTest, TheRetryButtonRestartsFromTheFirstStepAndUnchangedBundlesAreNotFetchedAgain) {
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    ASSERT_EQ(Caption(), ErrorCaption(12));
    EXPECT_EQ(main.stepCur(), Step::LOAD_DLL_DATA) << "the machine stays on the failed step";
    Frames(3);
    EXPECT_EQ(main.stepCur(), Step::LOAD_DLL_DATA);

    // One bundle changes on the server.
    ServeBundle("ui/a_ab", Bundle(platform::engine::BundleWriter("ui/a_ab").AddText("a.txt", "A2")));
    ASSERT_TRUE(Press());
    EXPECT_EQ(main.stepNext(), Step::UNZIP_ASSETSTREAM);
    Frame();
    EXPECT_EQ(main.stepCur(), Step::UNZIP_ASSETSTREAM);
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::UPDATE_RESOURCE; }));
    ASSERT_EQ(main.downloader()->blocks().size(), 1u);
    EXPECT_EQ(main.downloader()->blocks()[0]->url(), Main::url_download() + "/ui/a_ab");
    // The bundle arrives beside its place under a temporary name and is renamed into place once
    // its MD5 is checked, so a failed or killed download leaves the installed copy as it was.
    const std::string staged = main.downloader()->blocks()[0]->savePath();
    EXPECT_EQ(staged.rfind(Root() + "/ui/a_ab.tmp", 0), 0u) << staged;
    EXPECT_TRUE(core::HostTemporary::IsTemporaryName(std::filesystem::path(staged).filename().string())) << staged;
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(12));
    EXPECT_EQ(*GAME::GameSettingNative::instance().abVersions.Find("ui/a_ab"), boottest::Md5(m_bundles["ui/a_ab"]));

    // A third pass finds everything current.
    Press();
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::UPDATE_RESOURCE; }));
    EXPECT_TRUE(main.downloader()->blocks().empty());
}

// One failing server file per case: the chain stops with the retry dialog of its number, and once
// the file is mended the retry runs the chain again up to the missing assembly.
struct FailureCase {
    const char* name;
    int error;
    std::function<void(BootTest&)> breakIt;
};

void PrintTo(const FailureCase& r_case, std::ostream* r_out) { *r_out << r_case.name; }

class StepFailure : public BootTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StepFailure, ShowsItsNumberAndTheRetryStartsAgainFromTheFirstStep) {
    const FailureCase& c = GetParam();
    UseManualClock(std::chrono::milliseconds(100));
    c.breakIt(*this);
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(c.error));
    ServeAll();
    ASSERT_TRUE(Press());
    Frame();
    EXPECT_EQ(main.stepCur(), Step::UNZIP_ASSETSTREAM);
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(12));
}

void Remove(const std::string& r_path) { std::filesystem::remove(r_path); }

INSTANTIATE_TEST_SUITE_P(
    EachStep, StepFailure,
    ::testing::Values(
        FailureCase{"no_seed", 1, [](BootTest& r_test) { Remove(r_test.m_server.path() + "/seed/7/seed.json"); }},
        FailureCase{"empty_seed", 2,
                    [](BootTest& r_test) { testsupport::WriteFile(r_test.m_server.path() + "/seed/7/seed.json", ""); }},
        FailureCase{"invalid_seed", 3, [](BootTest& r_test) { r_test.ServeSeed(R"({"downloadAB":""})"); }},
        FailureCase{"no_folder_file", 4,
                    [](BootTest& r_test) { Remove(r_test.m_server.path() + "/cfg/A/7/ab_folder.XY.txt"); }},
        FailureCase{"folder_name_leaving_its_folder", 4,
                    [](BootTest& r_test) {
                        testsupport::WriteFile(r_test.m_server.path() + "/cfg/A/7/ab_folder.XY.txt", "../f20\n");
                    }},
        FailureCase{"no_subver_file", 5,
                    [](BootTest& r_test) { Remove(r_test.m_server.path() + "/cfg/A/7/subver/f20/xy.cfg"); }},
        FailureCase{"invalid_subver_file", 7,
                    [](BootTest& r_test) {
                        testsupport::WriteFile(r_test.m_server.path() + "/cfg/A/7/subver/f20/xy.cfg",
                                               BootTest::Encipher("not json", BootTest::kSeedKey));
                    }},
        FailureCase{"no_bundle_list", 9, [](BootTest& r_test) { Remove(r_test.BundleDir() + "/main.md5"); }},
        FailureCase{
            "bundle_path_leaving_the_root", 9,
            [](BootTest& r_test) { testsupport::WriteFile(r_test.BundleDir() + "/main.md5", "../evil_ab,ABC,3\n"); }},
        FailureCase{"missing_bundle", 8, [](BootTest& r_test) { Remove(r_test.BundleDir() + "/ui/a_ab"); }},
        FailureCase{"no_configs", 10,
                    [](BootTest& r_test) {
                        Remove(r_test.m_server.path() + "/cfg/A/7/f20/Android/hotfix_configures/XY/game_configs.cfg");
                    }},
        FailureCase{"unreadable_manifest", 11,
                    [](BootTest& r_test) {
                        testsupport::WriteFile(r_test.BundleDir() + "/Android", "not a bundle");
                        r_test.m_bundles["Android"] = "not a bundle";
                        r_test.WriteList();
                    }}),
    [](const ::testing::TestParamInfo<FailureCase>& r_info) { return std::string(r_info.param.name); });

TEST_F(MainBootTest, ABundleWhoseBytesDoNotMatchTheListIsRemovedAndNotRecorded) {
    // The list names other bytes than the server sends.
    const std::string sent = m_bundles["ui/a_ab"];
    m_bundles["ui/a_ab"] = "what the list describes";
    WriteList();
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(8));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/ui/a_ab"));
    EXPECT_EQ(GAME::GameSettingNative::instance().abVersions.Find("ui/a_ab"), nullptr);
    GAME::GameSettingNative::ForgetInstance();
    EXPECT_EQ(GAME::GameSettingNative::instance().abVersions.Find("ui/a_ab"), nullptr) << "nor in the file";
    EXPECT_NE(GAME::GameSettingNative::instance().abVersions.Find("Android"), nullptr) << "good bundles stay recorded";
    EXPECT_TRUE(HasLine(Level::Error, "ab校验失败 : ui/a_ab"));
    // Mended on the server: the retry fetches it again.
    m_bundles["ui/a_ab"] = sent;
    WriteList();
    Press();
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::UPDATE_RESOURCE; }));
    EXPECT_EQ(main.downloader()->blocks().size(), 1u);
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(12));
}

// What is on disk after any pass: no temporary of the host's, and every entry of the saved
// update state names a file with that MD5 (or no file).
void ExpectRecordTrue(const std::string& r_root) {
    GAME::GameSettingNative::ForgetInstance();
    GAME::GameSettingNative::instance().abVersions.ForEach([&](const std::string& r_key, const std::string& r_md5) {
        const std::string path = r_root + "/" + r_key;
        if (std::filesystem::exists(path)) {
            EXPECT_EQ(boottest::Md5(testsupport::ReadFile(path)), r_md5) << r_key;
        }
    });
    for (const auto& entry : std::filesystem::recursive_directory_iterator(r_root))
        EXPECT_FALSE(core::HostTemporary::IsTemporaryName(entry.path().filename().string())) << entry.path();
}

TEST_F(MainBootTest, AFailedUpdateLeavesTheInstalledBundleAndDropsItsEntryBeforeTheDownload) {
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    ASSERT_EQ(Caption(), ErrorCaption(12));
    const std::string installed = testsupport::ReadFile(Root() + "/ui/a_ab");
    ASSERT_EQ(installed, m_bundles["ui/a_ab"]);

    // A new version whose bytes don't match its list line.
    ServeBundle("ui/a_ab", Bundle(platform::engine::BundleWriter("ui/a_ab").AddText("a.txt", "A2")));
    m_bundles["ui/a_ab"] = "what the list describes";
    WriteList();
    ASSERT_TRUE(Press());
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::UPDATE_RESOURCE; }));
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(8));
    EXPECT_EQ(testsupport::ReadFile(Root() + "/ui/a_ab"), installed) << "the installed copy is untouched";
    ExpectRecordTrue(Root());
    EXPECT_EQ(GAME::GameSettingNative::instance().abVersions.Find("ui/a_ab"), nullptr)
        << "the saved state no longer vouches for a bundle being replaced";
    EXPECT_NE(GAME::GameSettingNative::instance().abVersions.Find("Android"), nullptr);
}

TEST_F(MainBootTest, ALineWithoutAnMd5TextIsFetchedEveryPassAndInstalledUncheckedButNeverLoadsTheAssembly) {
    ServeAssembly({1, 2, 3});
    // The list as the server has it, with no MD5 text for two of its lines.
    std::string list;
    for (const auto& [path, bytes] : m_bundles)
        list += path == "Android" ? path + "," + boottest::Md5(bytes) + "," + std::to_string(bytes.size()) + "\n"
                                  : path + "\n";
    testsupport::WriteFile(BundleDir() + "/main.md5", list);
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(12));
    EXPECT_EQ(testsupport::ReadFile(Root() + "/ui/a_ab"), m_bundles["ui/a_ab"]) << "installed as it came";
    EXPECT_TRUE(HasLine(Level::Warning, "ui/a_ab没有md5 , 不校验直接安装"));
    EXPECT_TRUE(HasLine(Level::Error, "校验other/common_ab失败 , 没有记录md5"));
    EXPECT_FALSE(HasLine(Level::Error, "ab校验失败"));
    ExpectRecordTrue(Root());

    Press();
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::UPDATE_RESOURCE; }));
    EXPECT_EQ(main.downloader()->blocks().size(), 2u) << "both are fetched again";
}

// Server files that never answer: the attempts and waits of the seed and the list's one attempt
// count the host's clock at 60 frames a second (summed poll deltas made them twice as long there).
class StalledServerTest : public BootTest {
protected:
    StalledServerTest() {
        UseManualClock(std::chrono::milliseconds(16));
        m_stalling.Route("/seed/7/seed.json", FaultServer::Reply{.silent = true});
        m_stalling.Route("/seed/seed.json", FaultServer::Reply{.silent = true});
        m_stalling.Route("/ab/A/7/f20/Android/main.md5", FaultServer::Reply{.silent = true});
    }
    // Seconds of the host's clock from the start of r_step (which sends its first request at
    // once) to the retry dialog.
    float SecondsToTheDialog(Step r_step) {
        Main& main = Boot();
        if (!FramesUntil([&] { return main.stepCur() == r_step; })) return -1;
        const auto started = platform::clock::Current().Steady();
        if (!FramesUntil([&] { return DialogShowing(); }, 0.016f, std::chrono::seconds(120))) return -1;
        return std::chrono::duration<float>(platform::clock::Current().Steady() - started).count();
    }
    FaultServer m_stalling;
};

TEST_F(StalledServerTest, ASeedFailsAfterThreeAttemptsAtBothAddressesAndTheirWaits) {
    WriteBuildValues(false, 0, false, m_stalling.Url("/seed"));
    const float took = SecondsToTheDialog(Step::DOWNLOAD_SEED);
    EXPECT_EQ(Caption(), ErrorCaption(1));
    EXPECT_GT(took, 3 * (6.0f + 6.0f + 0.5f) - 0.2f);
    EXPECT_LT(took, 3 * (6.0f + 6.0f + 0.5f) + 0.5f);
    EXPECT_EQ(m_stalling.Hits("/seed/7/seed.json"), 3);
    EXPECT_EQ(m_stalling.Hits("/seed/seed.json"), 3);
}

TEST_F(StalledServerTest, TheListFailsAfterItsOneTimeOut) {
    std::string seed = SeedJson();
    seed.replace(seed.find(m_nginx.Url("/ab")), m_nginx.Url("/ab").size(), m_stalling.Url("/ab"));
    ServeSeed(seed);
    const float took = SecondsToTheDialog(Step::UPDATE_MD5);
    EXPECT_EQ(Caption(), ErrorCaption(9));
    EXPECT_GT(took, 6.0f - 0.2f);
    EXPECT_LT(took, 6.0f + 0.5f);
}

TEST_F(MainBootTest, WithBundleUpdatesOffNoListIsFetchedButTheConfigsAre) {
    ServeSeed(SeedJson("7", "2", false));
    Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(11)) << "a fresh root has no manifest";
    EXPECT_FALSE(std::filesystem::exists(Root() + "/main.md5"));
    EXPECT_TRUE(m_main->downloader()->blocks().empty());
    EXPECT_EQ(GAME::HotfixConfigure::Get("greeting"), "hello");
}

TEST_F(MainBootTest, ASeedVersionThatIsNoNumberLetsEveryClientPassAndSubVersionZeroKeepsThePackagedFile) {
    ServeSeed(SeedJson("abc", "0"));
    // The server's file would not read: it must not be fetched.
    testsupport::WriteFile(m_server.path() + "/cfg/A/7/subver/f20/xy.cfg", "broken");
    Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(12));
    EXPECT_FALSE(m_main->updateSubver());
    EXPECT_EQ(GAME::ServerUrlInfomation::apiUrls()->at(0), "http://old");
    EXPECT_EQ(GAME::GameSettingNative::instance().subver, "0");
}

TEST_F(MainBootTest, AClientOlderThanTheSeedShowsTheUpdateNoticeForever) {
    ServeSeed(SeedJson("8"));
    UseManualClock(std::chrono::milliseconds(100));
    // Another panel is up when the notice comes: the notice is asked again until it shows.
    GAME::UINativeTips::Show("another panel", [] {});
    Main& main = Boot();
    std::vector<std::string> opened;
    main.openUrl = [&](const std::string& r_url) { opened.push_back(r_url); };
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::DOWNLOAD_SEED; }));
    Frames(20);
    EXPECT_EQ(Caption(), "another panel");
    ASSERT_TRUE(Press());
    ASSERT_TRUE(FramesUntil([&] { return DialogShowing(); }));
    EXPECT_EQ(Caption(), "檢測到新版本\r\n 請更新");
    EXPECT_EQ(DialogButton(), "確定") << "the empty button caption shows the panel's own";
    EXPECT_EQ(main.screen().storeAddress, "https://store.example/app");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Press());
        Frames(2);
        EXPECT_TRUE(DialogShowing());
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app", "https://store.example/app"}));
    EXPECT_EQ(main.stepCur(), Step::DOWNLOAD_SEED);

    // A boot that stops there for good still goes with its scene (the notice still up), and its
    // download group with it.
    std::weak_ptr<platform::engine::Component> gone = main.shared_from_this();
    std::weak_ptr<GAME::DownloaderGroup> group = main.downloader();
    ShutDownPlayer();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(group.expired());
}

TEST_F(MainBootTest, TheSeedIsTriedThreeTimesAtBothAddressesWithOneTimeStampPerAttempt) {
    WriteBuildValues(true);
    UseManualClock(std::chrono::milliseconds(100));
    std::filesystem::remove(m_server.path() + "/seed/7/seed.json");
    Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(1));
    std::vector<std::string> failed;
    for (const auto& line : log().Texts(Level::Error))
        if (line.starts_with("下载" + m_nginx.Url("/seed/"))) failed.push_back(line.substr(0, line.find("失败, ")));
    ASSERT_EQ(failed.size(), 6u);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string& first = failed[attempt * 2];
        const std::string& second = failed[attempt * 2 + 1];
        EXPECT_TRUE(first.starts_with("下载" + m_nginx.Url("/seed/7/seed.json?t="))) << first;
        EXPECT_TRUE(second.starts_with("下载" + m_nginx.Url("/seed/seed.json?t="))) << second;
        EXPECT_EQ(first.substr(first.find("?t=")), second.substr(second.find("?t="))) << "one time stamp per attempt";
    }
}

TEST_F(MainBootTest, APackageUnpacksOnceAndContentPacksAreRecordedByTheirFirstLine) {
    Package("pkg-1", {{"ui/old_ab", "old bundle"}});
    testsupport::WriteFile(m_package.path() + "/a.zip",
                           boottest::AsText(testsupport::ArchiveBuilder::Zip({{.name = "packs/a.txt", .data = "a"}})));
    testsupport::WriteFile(m_package.path() + "/b.zip",
                           boottest::AsText(testsupport::ArchiveBuilder::Zip({{.name = "packs/b.txt", .data = "b"}})));
    testsupport::WriteFile(m_package.path() + "/qp.md5", "a.zip,M1\r\na.zip,M2\n\nb.zip,M3\n");
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    EXPECT_EQ(*setting.qpVersions.Find("a.zip"), "M1\r");
    EXPECT_EQ(*setting.qpVersions.Find("b.zip"), "M3");
    EXPECT_EQ(setting.qpVersionKey, VORODE::ZADozodi::MD5Encrypt("a.zip,M1\r\na.zip,M2\n\nb.zip,M3\n"));
    EXPECT_TRUE(std::filesystem::exists(Root() + "/packs/a.txt"));

    // Nothing is unpacked again while the package stays the same.
    std::filesystem::remove(Root() + "/ui/old_ab");
    std::filesystem::remove(Root() + "/packs/a.txt");
    Press();
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::DOWNLOAD_SEED; }));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/ui/old_ab"));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/packs/a.txt"));
    EXPECT_TRUE(HasLine(Level::Error, "读取qp.md5的key和本地一样，将不解压"));
}

TEST_F(MainBootTest, ANewPackageRecordsWhatItCarriesAndKeepsTheEntriesOfTheBundlesItDoesNot) {
    Package("pkg-1", {{"ui/old_ab", "old bundle"}});
    Main& main = Boot();
    ASSERT_TRUE(UntilDialogOrHandOver());
    ASSERT_NE(GAME::GameSettingNative::instance().abVersions.Find("Android"), nullptr);

    // The next package carries another copy of a downloaded bundle.
    Package("pkg-2", {{"ui/a_ab", "packaged copy"}});
    Press();
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::DOWNLOAD_SEED; }));
    GAME::GameSettingNative::ForgetInstance();  // as saved
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    ASSERT_NE(setting.abVersions.Find("ui/a_ab"), nullptr);
    EXPECT_EQ(*setting.abVersions.Find("ui/a_ab"), boottest::Md5("packaged copy")) << "while its copy is there";
    ASSERT_NE(setting.abVersions.Find("ui/old_ab"), nullptr);
    EXPECT_EQ(*setting.abVersions.Find("ui/old_ab"), boottest::Md5("old bundle"));
    EXPECT_NE(setting.abVersions.Find("Android"), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::UPDATE_RESOURCE; }));
    ASSERT_EQ(main.downloader()->blocks().size(), 1u) << "only the replaced bundle is fetched again";
    EXPECT_EQ(main.downloader()->blocks()[0]->url(), Main::url_download() + "/ui/a_ab");
    ASSERT_TRUE(UntilDialogOrHandOver());
    ExpectRecordTrue(Root());
    EXPECT_EQ(testsupport::ReadFile(Root() + "/ui/a_ab"), m_bundles["ui/a_ab"]);
}

TEST_F(MainBootTest, AnArchiveWithoutItsListIsUnpackedAgainAtTheNextPassAndAPackLineWithoutACommaIsLogged) {
    testsupport::WriteFile(m_package.path() + "/resources.cfg", "pkg-2");
    testsupport::WriteFile(m_package.path() + "/resources.zip",
                           boottest::AsText(testsupport::ArchiveBuilder::Zip({{.name = "x_ab", .data = "x"}})));
    testsupport::WriteFile(m_package.path() + "/qp.md5", "broken line\n");
    Boot();
    ASSERT_TRUE(FramesUntil([&] { return m_main->stepCur() == Step::DOWNLOAD_SEED; }));
    EXPECT_TRUE(std::filesystem::exists(Root() + "/x_ab"));
    EXPECT_TRUE(HasLine(Level::Error, "读取main.md5失败 , ex = "));
    EXPECT_TRUE(HasLine(Level::Error, "读取qp.md5失败 , ex = "));
    EXPECT_EQ(GAME::GameSettingNative::instance().unZipAssetStreamKey, "") << "the key waits for a complete pass";
    EXPECT_EQ(GAME::GameSettingNative::instance().qpVersionKey, "");
}

// The tick's own rules, on a boot whose steps never leave the seed (no server answers it).
class TickTest : public BootTest {
protected:
    TickTest() {
        std::filesystem::remove(m_server.path() + "/seed/7/seed.json");
        Boot();
        m_main->SetSmoothDeltaTime([this] { return m_delta; });
        Frame();  // started: the display stands full
    }
    float m_delta = 0.04f;
};

TEST_F(TickTest, TheProgressMovesAtHalfAUnitPerSecondWithoutPassingItsTargetAndNeverBack) {
    EXPECT_EQ(m_main->processValueCur(), 1.0f);
    m_main->SetProcessValues(0.25f, 0.8f);
    Frame();
    EXPECT_FLOAT_EQ(m_main->processValueCur(), 0.27f);
    EXPECT_EQ(m_main->screen().percent.text, "27%");
    EXPECT_FLOAT_EQ(m_main->screen().slice.startRate, 0.25f);
    EXPECT_FLOAT_EQ(m_main->screen().slice.endRate, 0.27f);
    m_main->SetProcessValues(0.25f, 0.26f);
    Frame();
    EXPECT_FLOAT_EQ(m_main->processValueCur(), 0.26f);
    m_main->SetProcessValues(0.9f, 0.7f);
    Frame();
    EXPECT_FLOAT_EQ(m_main->processValueCur(), 0.9f);
}

TEST_F(TickTest, TheConnectingTextCountsDotsOverThreeSecondsAndEveryEleventhProgressCallbackSetsTheTarget) {
    m_delta = 0.5f;
    // 0.04 + 0.5 * n seconds summed; at 4.54 s two dots.
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_EQ(m_main->screen().loading.text, "伺服器連接中..");

    GAME::DownloaderGroup& group = *m_main->downloader();
    m_main->SetProcessValues(0, 0);
    m_main->OnResourceDownloadUpdate(group, 0.5f);
    EXPECT_FLOAT_EQ(m_main->processValueTo(), 0.4f) << "the first call sets the target";
    for (int i = 0; i < 10; ++i) m_main->OnResourceDownloadUpdate(group, 0.9f);
    EXPECT_FLOAT_EQ(m_main->processValueTo(), 0.4f) << "the ten in between do not";
    m_main->OnResourceDownloadUpdate(group, 1.0f);
    EXPECT_FLOAT_EQ(m_main->processValueTo(), 0.8f);
}

TEST_F(MainBootTest, AWideScreenMatchesTheHeightAndTheLabelTakesTheAppVersionFromTheBuildWhenTheDeviceCannotTell) {
    struct Case {
        int width, height;
        float match;
    };
    for (const Case& c : {Case{2400, 1080, 1.0f}, Case{1920, 1080, 0.0f}, Case{1440, 1080, 0.0f}}) {
        platform::device::Current().settings().Set("screen_width", std::to_string(c.width));
        platform::device::Current().settings().Set("screen_height", std::to_string(c.height));
        PROGRAM::Main& main = player().CreateObject("probe").AddComponent<PROGRAM::Main>();
        EXPECT_EQ(main.screen().matchWidthOrHeight, c.match) << c.width << "x" << c.height;
        player().Destroy(main.sceneObject());
        Frame();
    }
    std::filesystem::remove(m_server.path() + "/seed/7/seed.json");
    Main& main = Boot(false);
    Frame();
    EXPECT_EQ(main.screen().version.text, "release1.7.(1.2.0.45)") << "a first start has no folder yet";
    EXPECT_EQ(main.screen().screen.sleepTimeout, -1);
    EXPECT_TRUE(main.screen().screen.landscapeLeft && main.screen().screen.landscapeRight);
    EXPECT_FALSE(main.screen().screen.portrait || main.screen().screen.portraitUpsideDown);
}

TEST_F(MainBootTest, AStepStoppedByAnUnexpectedFailureShowsTheRetryDialog) {
    ServeSeed(SeedJson("7", "0"));
    Main& main = Boot();
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::UPDATE_ABFOLDER; }));
    // The sub-version file goes away between the step that copied it and the one that reads it.
    std::filesystem::remove(Root() + "/xy.cfg");
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(0));
    EXPECT_EQ(main.stepCur(), Step::GET_SUB_VER);
    EXPECT_TRUE(HasLine(Level::Error, "step GET_SUB_VER 异常 : "));
    Press();
    ASSERT_TRUE(UntilDialogOrHandOver());
    EXPECT_EQ(Caption(), ErrorCaption(12)) << "the retry copies the packaged file again";
}

TEST(MainStepName, AValueWithoutANameIsWrittenAsItsNumber) {
    EXPECT_EQ(Main::NameOf(Step::DOWNLOAD_SEED), "DOWNLOAD_SEED");
    EXPECT_EQ(Main::NameOf(static_cast<Step>(1)), "1") << "between NONE and the first step";
    EXPECT_EQ(Main::NameOf(static_cast<Step>(15)), "15") << "past the last step, as RunNextStep can go";
}

TEST_F(MainBootTest, QuitGameQuitsThroughThePlatformAndTheQuitStopsTheBundleDownloads) {
    int quits = 0;
    GAMEPLATFORM::GamePlatform::SetQuitHandler([&] { ++quits; });
    Main& main = Boot();
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return main.stepCur() == Step::UPDATE_RESOURCE; }));
    main.QuitGame();
    EXPECT_EQ(quits, 1) << "the host's quit handler stops its frame loop";
    GAME::HotfixHelper::QuitGame();
    EXPECT_EQ(quits, 2) << "the game code's quit takes the same way";
    EXPECT_TRUE(GAMEPLATFORM::GamePlatform::QuitRequested());
    EXPECT_FALSE(main.downloader()->token()->cancel) << "the quit itself is the host's; the boot goes on until then";
    player().ApplicationQuit();
    EXPECT_TRUE(main.downloader()->token()->cancel);
    GAMEPLATFORM::GamePlatform::Reset();
}

TEST(MainGetItem, AnswersTheDefaultOutsideTheArray) {
    const std::vector<std::string> two{"a", "b"};
    EXPECT_EQ(Main::GetItem<std::string>(&two, 1, "d"), "b");
    EXPECT_EQ(Main::GetItem<std::string>(&two, 2, "d"), "d");
    EXPECT_EQ(Main::GetItem<std::string>(&two, -1, "d"), "d");
    EXPECT_EQ(Main::GetItem<std::string>(nullptr, 0, "d"), "d");
}

}  // namespace
