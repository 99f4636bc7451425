// gamehost-publish's writer: what it writes is read back with the host's own readers (a whole boot
// on Mono to the published assembly's "GAME.Main" / "Start"), republishing rewrites only what
// changed, and bad input is refused with a message that never shows a key.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "boot/GameSettingNative.h"
#include "boot/HotfixConfigure.h"
#include "boot/Main.h"
#include "boot/ServerUrlInfomation.h"
#include "boot/services/NativeConfig.h"
#include "content/res/ResManager.h"
#include "core/calltable/InterClassHelper.h"
#include "core/crypto/Encrypter.h"
#include "core/util/ZADozodi.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/BundleManifest.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextAsset.h"
#include "platform/java/JavaBridge.h"
#include "scripthost/ClrController.h"
#include "tests/boot/BootFixture.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"
#include "tools/publish/Publisher.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr const char* kContentKey = "content-key-7";
constexpr const char* kSeedKey = "seed-key-7";
constexpr const char* kBlobKey = "BlobKeyX";

void Put(const fs::path& r_path, const std::string& r_bytes) { WriteFile(r_path.string(), r_bytes); }

std::string AsText(const std::vector<std::uint8_t>& r_bytes) { return std::string(r_bytes.begin(), r_bytes.end()); }

std::string Deciphered(const std::string& r_bytes, const std::string& r_key) {
    auto plain = VORODE::Encrypter::Decrypt(std::vector<std::uint8_t>(r_bytes.begin(), r_bytes.end()), r_key);
    return plain ? AsText(*plain) : "<does not decipher>";
}

// A small game folder: two bundles (one packaged), a template, configs, the sub-version file and
// the update-assembly fixture as a prebuilt assembly with its symbols; and its output folder.
class GameFolder {
public:
    GameFolder() {
        WriteFile(m_game / "game.ini",
                  "version = 7\nprefix = DM\nassetbundle_folder = demo\nab_folder = f3\n"
                  "packaged_bundles = Data/B\ndownload_address = https://store.example/dm\n");
        WriteFile(m_game / "subver.json", R"({"apiUrls": ["${server_url}/api"]})");
        WriteFile(m_game / "bundles/UI/A/a.txt", "A text");
        WriteFile(m_game / "bundles/UI/A/Panel.prefab", R"({"name": "Panel", "children": [{"name": "Child"}]})");
        WriteFile(m_game / "bundles/UI/A/.depends", "Data/B\n");
        WriteFile(m_game / "bundles/Data/B/b.txt", "B text");
        WriteFile(m_game / "configs/motd.txt", "hello ${server_url}");
        WriteFile(m_game / "configs/tuning.json", R"({"beats": 3, "names": ["x", "y"]})");
        WriteFile(m_game / "resources/Splash/Configures/configures.txt", "English");
        WriteFile(m_game / "code/DllGameMain.dll", AsText(clrtest::ReadManaged("DllGameMain.dll")));
        WriteFile(m_game / "code/DllGameMain.pdb", AsText(clrtest::ReadManaged("DllGameMain.pdb")));
    }

    publish::Options Options(const std::string& r_url = "http://127.0.0.1:9") const {
        publish::Options options;
        options.gameDir = m_game.path();
        options.outDir = m_out.path();
        options.serverUrl = r_url;
        options.keys = {.contentKey = kContentKey, .seedKey = kSeedKey, .blobKey = kBlobKey, .assemblyMask = 0x5A};
        options.compiler.hostSurface = std::string(GAMEHOST_MANAGED_DIR) + "/HostSurface.dll";
        options.compiler.pdbWriter = std::string(GAMEHOST_MANAGED_DIR) + "/PortablePdbWriter.exe";
        return options;
    }
    std::string Platform() const { return m_out / "server/ab/demo/7/f3/Android"; }
    static std::set<std::string> Written(const publish::Report& r_report) {
        return {r_report.written.begin(), r_report.written.end()};
    }

    testsupport::TempDir m_game{"gamehost-game"};
    testsupport::TempDir m_out{"gamehost-published"};
};

class PublishTest : public ::testing::Test, public GameFolder {};

// The published tree served by nginx and booted by the start scene's entry behaviour, from a fresh
// storage root, with the build values and packaged content the tool wrote.
class PublishedBoot : public contenttest::ContentTest, public GameFolder {
protected:
    PublishedBoot() {
        boottest::BootTest::Reset();
        m_java = platform::java::Current();
        platform::java::SetCurrent(nullptr);
        auto& settings = platform::device::Current().settings();
        settings.Set("streaming_assets_path", m_out / "packaged");
        settings.Set("build_values", m_out / "build_values.ini");
        settings.Set("secret_blob_key", kBlobKey);
        clrtest::BindFixtureCalls(IL::ClrController::appDomain());
        GAME::UINativeTipsInter::RegisterHostTemplate();
        player().CreateObject("Dialogs").SetTag(std::string(GAME::UINativeTipsInter::PARENT_TAG));
    }
    ~PublishedBoot() override {
        GAME::UINativeTips::Hide();
        ShutDownPlayer();
        boottest::BootTest::Reset();
        platform::java::SetCurrent(m_java);
    }

    testsupport::NginxServer m_nginx{m_out / "server"};
    platform::java::JavaBridge* m_java = nullptr;
};

TEST_F(PublishedBoot, APublishedGameBootsToItsAssemblysStartWithEverythingReadBack) {
    const std::string url = "http://127.0.0.1:" + std::to_string(m_nginx.port());
    const publish::Report report = publish::Publish(Options(url));

    PROGRAM::Main& main = player().CreateObject("Main").AddComponent<PROGRAM::Main>();
    ASSERT_TRUE(FramesUntil([&] {
        return boottest::BootTest::DialogShowing() || main.stepCur() == PROGRAM::Main::Step::INITIALIZE;
    })) << "no hand-over";
    ASSERT_FALSE(boottest::BootTest::DialogShowing()) << boottest::BootTest::Caption();

    // The masked assembly and its symbols were unmasked and loaded; its Start ran.
    const core::Value started = GAME::InterClassHelper::RunMethod(
                                    "IL.ClrController", "CallFunction", {},
                                    {core::Value("GAME.Main"), core::Value("StartCount"), core::Value(), core::Value()})
                                    .result;
    EXPECT_EQ(started, core::Value(1));
    platform::clr::Domain& domain = IL::ClrController::appDomain();
    EXPECT_TRUE(domain.HasSymbols(domain.AssemblyOf(IL::ClrController::GetIType("GAME.Main"))));

    // Build values, seed, sub-version file and configs.
    EXPECT_EQ(GAME::NativeConfig::instance().prefix(), "DM");
    EXPECT_EQ(GAME::NativeConfig::instance().version(), 7);
    EXPECT_EQ(GAME::ServerUrlInfomation::downloadAddress(), "https://store.example/dm");
    ASSERT_TRUE(GAME::ServerUrlInfomation::apiUrls());
    EXPECT_EQ(*GAME::ServerUrlInfomation::apiUrls(), std::vector<std::string>{url + "/api"});
    EXPECT_EQ(GAME::HotfixConfigure::Get("motd"), "hello " + url);
    EXPECT_EQ(GAME::HotfixConfigure::Get("tuning"), R"({"beats":3,"names":["x","y"]})");

    // Every bundle is recorded with the list's MD5; the packaged one came from the archive.
    for (const auto& bundle : report.bundles) {
        const std::string* recorded = GAME::GameSettingNative::instance().abVersions.Find(bundle.file);
        ASSERT_NE(recorded, nullptr) << bundle.file;
        EXPECT_EQ(*recorded, bundle.md5) << bundle.file;
    }
    EXPECT_EQ(main.downloadedBundles(), report.bundles.size() - 1) << "data/b_ab is packaged";

    // Assets and dependencies through the bundle loader, deciphered with the content key.
    auto text = VORODE::ResManager::Load<platform::engine::TextAsset>("UI/A", "a.txt", VORODE::EABLoadType::AB);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "A text");
    auto panel = VORODE::ResManager::Load<platform::engine::Prefab>("UI/A", "Panel", VORODE::EABLoadType::AB);
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->root().children.size(), 1u);
    EXPECT_EQ(panel->root().children[0].name, "Child");
}

TEST_F(PublishTest, TheFilesAreWhereAndWhatTheHostReads) {
    const publish::Report report = publish::Publish(Options("http://cdn.example:81"));
    const std::string seed = Deciphered(ReadFile(m_out / "server/seed/7/seed.json"), kSeedKey);
    EXPECT_NE(seed.find(R"("downloadAB":"http://cdn.example:81/ab")"), std::string::npos) << seed;
    EXPECT_NE(seed.find(R"("downloadABFolder":"http://cdn.example:81/cfg")"), std::string::npos) << seed;
    EXPECT_EQ(ReadFile(m_out / "server/cfg/demo/7/ab_folder.DM.txt"), "f3\n");
    EXPECT_EQ(Deciphered(ReadFile(m_out / "server/cfg/demo/7/subver/f3/dm.cfg"), kSeedKey),
              R"({"apiUrls": ["http://cdn.example:81/api"]})");
    EXPECT_EQ(ReadFile(m_out / "server/cfg/demo/7/subver/default/dm.cfg"),
              ReadFile(m_out / "server/cfg/demo/7/subver/f3/dm.cfg"));
    EXPECT_EQ(ReadFile(m_out / "packaged/dm.cfg"), ReadFile(m_out / "server/cfg/demo/7/subver/f3/dm.cfg"));
    EXPECT_EQ(ReadFile(m_out / "resources/Splash/Configures/configures.txt"), "English");

    // The list names every bundle file with the MD5 and size of its bytes as served.
    std::string list;
    for (const auto& bundle : report.bundles) {
        const std::string bytes = ReadFile(Platform() + "/" + bundle.file);
        EXPECT_EQ(bundle.md5, VORODE::ZADozodi::MD5Encrypt(bytes));
        list += bundle.file + "," + bundle.md5 + "," + std::to_string(bytes.size()) + "\n";
    }
    EXPECT_EQ(ReadFile(Platform() + "/main.md5"), list);
    std::set<std::string> files;
    for (const auto& bundle : report.bundles) files.insert(bundle.file);
    EXPECT_EQ(files, (std::set<std::string>{"Android", "data/b_ab", "other/common_ab", "ui/a_ab"}));

    // The manifest lists every bundle with its dependencies.
    auto manifestBundle = platform::engine::Bundle::OpenMemory(std::make_shared<const std::vector<std::uint8_t>>(
        *VORODE::Encrypter::Decrypt(testsupport::ToBytes(ReadFile(Platform() + "/Android")), kContentKey)));
    ASSERT_TRUE(manifestBundle);
    auto manifest = platform::engine::As<platform::engine::BundleManifest>(
        manifestBundle->GetAsset("AssetBundleManifest", &platform::engine::BundleManifest::StaticType()));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Dependencies("ui/a_ab"), std::vector<std::string>{"data/b_ab"});
    manifestBundle->Close(true);
}

TEST_F(PublishTest, RepublishingRewritesOnlyWhatChanged) {
    publish::Publish(Options());
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(m_out.path()))
        if (entry.is_regular_file()) before[entry.path().string()] = ReadFile(entry.path().string());

    const publish::Report same = publish::Publish(Options());
    EXPECT_TRUE(same.written.empty()) << same.written.front();
    for (const auto& bundle : same.bundles) EXPECT_FALSE(bundle.written) << bundle.file;

    WriteFile(m_game / "bundles/UI/A/a.txt", "A text, changed");
    const publish::Report changed = publish::Publish(Options());
    EXPECT_EQ(Written(changed),
              (std::set<std::string>{"server/ab/demo/7/f3/Android/ui/a_ab", "server/ab/demo/7/f3/Android/main.md5"}));
    for (const auto& [path, bytes] : before)
        if (path.find("ui/a_ab") == std::string::npos && path.find("main.md5") == std::string::npos)
            EXPECT_EQ(ReadFile(path), bytes) << path;

    // A packaged bundle changes the package too, and its key, so the next start unpacks it again.
    WriteFile(m_game / "bundles/Data/B/b.txt", "B text, changed");
    const std::set<std::string> packaged = Written(publish::Publish(Options()));
    EXPECT_TRUE(packaged.contains("packaged/resources.zip"));
    EXPECT_TRUE(packaged.contains("packaged/resources.cfg"));
    EXPECT_TRUE(packaged.contains("server/ab/demo/7/f3/Android/data/b_ab"));
    EXPECT_FALSE(packaged.contains("server/ab/demo/7/f3/Android/ui/a_ab"));
}

TEST_F(PublishTest, TheAssemblyIsRebuiltOnlyWhenItsSourcesChange) {
    fs::remove(m_game / "code/DllGameMain.dll");
    fs::remove(m_game / "code/DllGameMain.pdb");
    WriteFile(m_game / "code/Game.cs", "namespace GAME { public static class Main { public static void Start() {} } }");
    const publish::Report first = publish::Publish(Options());
    EXPECT_TRUE(first.assemblyCompiled);
    const std::string bundle = ReadFile(Platform() + "/other/common_ab");

    const publish::Report again = publish::Publish(Options());
    EXPECT_FALSE(again.assemblyCompiled);
    EXPECT_EQ(ReadFile(Platform() + "/other/common_ab"), bundle);

    WriteFile(m_game / "code/Game.cs",
              "namespace GAME { public static class Main { public static void Start() { } "
              "public static int Two() { return 2; } } }");
    const publish::Report changed = publish::Publish(Options());
    EXPECT_TRUE(changed.assemblyCompiled);
    EXPECT_TRUE(Written(changed).contains("server/ab/demo/7/f3/Android/other/common_ab"));

    WriteFile(m_game / "code/Broken.cs", "namespace GAME { class Broken { int } }");
    try {
        publish::Publish(Options());
        ADD_FAILURE() << "a source that does not compile was published";
    } catch (const publish::PublishError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.cs"), std::string::npos) << e.what();
    }
}

TEST_F(PublishTest, ABundleNoLongerPublishedLeavesTheServerAndTheList) {
    publish::Publish(Options());
    ASSERT_TRUE(fs::exists(Platform() + "/ui/a_ab"));
    fs::remove_all(m_game / "bundles/UI");
    const publish::Report report = publish::Publish(Options());
    EXPECT_FALSE(fs::exists(Platform() + "/ui/a_ab"));
    EXPECT_FALSE(fs::exists(Platform() + "/ui"));
    EXPECT_EQ(ReadFile(Platform() + "/main.md5").find("ui/a_ab"), std::string::npos);
    EXPECT_EQ(report.bundles.size(), 3u);
}

TEST_F(PublishTest, EmptyKeysPublishPlainFilesAndTheDevelopmentSubVersionName) {
    publish::Options options = Options();
    options.keys.contentKey.clear();
    options.keys.seedKey.clear();
    publish::Publish(options);
    EXPECT_EQ(ReadFile(m_out / "server/seed/7/seed.json").front(), '{');
    EXPECT_TRUE(fs::exists(m_out / "server/cfg/demo/7/subver/f3/dmdev.cfg"));
    EXPECT_EQ(ReadFile(Platform() + "/ui/a_ab").substr(0, 8), "GHBUNDLE");
}

TEST_F(PublishTest, BadInputIsRefusedWithAMessageThatShowsNoKey) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&, publish::Options&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"blob key too short", [](const fs::path&, publish::Options& o) { o.keys.blobKey = "Short7"; },
         "secret_blob_key"},
        {"blob key not letters", [](const fs::path&, publish::Options& o) { o.keys.blobKey = "Blob1234"; },
         "secret_blob_key"},
        {"no game.ini", [](const fs::path& g, publish::Options&) { fs::remove(g / "game.ini"); }, "game.ini"},
        {"prefix with a slash",
         [](const fs::path& g, publish::Options&) { Put(g / "game.ini", "prefix = a/b\nassetbundle_folder = d\n"); },
         "prefix"},
        {"version not a number",
         [](const fs::path& g, publish::Options&) {
             Put(g / "game.ini", "version = 7a\nprefix = DM\nassetbundle_folder = d\n");
         },
         "version"},
        {"packaged bundle missing",
         [](const fs::path& g, publish::Options&) {
             Put(g / "game.ini", "prefix = DM\nassetbundle_folder = d\npackaged_bundles = Nope\n");
         },
         "Nope"},
        {"template not JSON",
         [](const fs::path& g, publish::Options&) { Put(g / "bundles/UI/A/Bad.prefab", "not json"); }, "Bad.prefab"},
        {"dependency on no bundle",
         [](const fs::path& g, publish::Options&) { Put(g / "bundles/UI/A/.depends", "Gone\n"); }, "Gone"},
        {"static file over the content", [](const fs::path& g, publish::Options&) { Put(g / "www/ab/x.txt", "x"); },
         "www/ab/x.txt"},
        {"bundle folder with a space",
         [](const fs::path& g, publish::Options&) { Put(g / "bundles/UI/My Panel/x.txt", "x"); },
         "bundles/UI/My Panel"},
        {"pack folder with a space", [](const fs::path& g, publish::Options&) { Put(g / "packs/my pack/x.txt", "x"); },
         "my pack"},
        {"no sub-version file", [](const fs::path& g, publish::Options&) { fs::remove(g / "subver.json"); },
         "subver.json"},
        {"server address without scheme", [](const fs::path&, publish::Options& o) { o.serverUrl = "127.0.0.1:80"; },
         "server_url"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir copy{"gamehost-game-case"};
        fs::copy(m_game.path(), copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        publish::Options options = Options();
        options.gameDir = copy.path();
        c.change(copy.path(), options);
        try {
            publish::Publish(options);
            ADD_FAILURE() << c.name << ": published";
        } catch (const publish::PublishError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
            for (const std::string& key : {options.keys.contentKey, options.keys.seedKey, options.keys.blobKey})
                EXPECT_EQ(message.find(key), std::string::npos) << c.name << " shows a key: " << message;
        }
    }
}

TEST(PublishOptions, KeysComeFromTheKeysFileAndArgumentsWin) {
    testsupport::TempDir dir{"gamehost-keys"};
    WriteFile(dir / "keys.ini",
              "content_key = from-file\nseed_key = seed-from-file\nsecret_blob_key = FileKeyA\n"
              "assembly_mask = 12\n");
    const publish::Options options = publish::OptionsFrom(
        {"--game=g", "--out=o", "--server-url=http://h:1", "--keys=" + (dir / "keys.ini"), "--seed_key=from-argument"},
        {.hostSurface = "surface.dll"});
    EXPECT_EQ(options.keys.contentKey, "from-file");
    EXPECT_EQ(options.keys.seedKey, "from-argument");
    EXPECT_EQ(options.keys.blobKey, "FileKeyA");
    EXPECT_EQ(options.keys.assemblyMask, 12);
    EXPECT_EQ(options.serverUrl, "http://h:1");
    EXPECT_EQ(options.compiler.hostSurface, "surface.dll");

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--game=g", "--out=o"},
             {"--game=g", "--out=o", "--server_url=http://h", "--assembly_mask=256"},
             {"--game=g", "--out=o", "--server_url=http://h", "--keys=" + (dir / "missing.ini")},
             {"g", "--out=o", "--server_url=http://h"}})
        EXPECT_THROW(publish::OptionsFrom(bad, {}), publish::PublishError) << bad.back();
}

}  // namespace
