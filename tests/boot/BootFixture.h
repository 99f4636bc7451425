/*
 * Gives boot tests a complete, working content server and package, which a test then alters before
 * it starts the boot. The constructor clears the global state, writes the build values and
 * publishes a consistent set of files; a test may replace parts of it, then calls Boot and runs
 * frames until a dialog or the hand-over step is reached. The same folder names, version and keys
 * recur in the build values, the seed and the served paths, so a change to one has to be carried
 * through to the others. Much of the boot's state is static, so it is reset both before and after
 * each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/AssemblyLoader.h"
#include "boot/GameSettingNative.h"
#include "boot/HotfixConfigure.h"
#include "boot/Main.h"
#include "boot/ServerUrlInfomation.h"
#include "boot/services/AutoScripts.h"
#include "boot/services/Secret.h"
#include "boot/services/SecretInter.h"
#include "bridges/UINativeTips.h"
#include "bridges/UINativeTipsInter.h"
#include "content/res/ResManager.h"
#include "core/calltable/InterClassHelper.h"
#include "core/crypto/Encrypter.h"
#include "core/util/ZADozodi.h"
#include "platform/engine/BuiltinTemplates.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"
#include "platform/java/JavaBridge.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/ArchiveBuilder.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"

namespace boottest {

// Copies byte for byte, so zero bytes inside enciphered or packed data survive.
inline std::string AsText(const std::vector<std::uint8_t>& r_bytes) {
    return std::string(r_bytes.begin(), r_bytes.end());
}
inline std::string Md5(const std::string& r_bytes) { return VORODE::ZADozodi::MD5Encrypt(r_bytes); }

// A whole content set served by nginx on loopback (seed, folder file, sub-version file, bundle
// list, bundles, configs) and a packaged-content folder, both built here, and the start scene's
// entry behaviour on a fresh storage root.
class BootTest : public contenttest::ContentTest {
public:
    // Goes into the build values as m_secret and enciphers the seed and the sub-version files.
    static constexpr const char* kSeedKey = "seed-key-1";
    // Enciphers the bundles and the game configs; it reaches the boot as contentKey of the build
    // values.
    static constexpr const char* kContentKey = "content-key-1";
    // The served folder file contains this name and the bundle and config paths are built from it,
    // so both sides change together.
    static constexpr const char* kFolder = "f20";

    BootTest() {
        // Comes first, so that nothing a former test in this process left behind is seen by the
        // set-up that follows.
        Reset();
        // A desktop run: the packaged content is the folder, not the Android plug-in's.
        m_java = platform::java::Current();
        // The current bridge was saved just before, because the destructor has to put it back for
        // later tests.
        platform::java::SetCurrent(nullptr);
        platform::device::Current().settings().Set("streaming_assets_path", m_package.path());
        // Needs the nginx address, which is known by now because members are built before this
        // body runs.
        WriteBuildValues(false);
        ServeAll();
        // The start scene's place for the tips panel, with the host's template of it.
        GAME::UINativeTipsInter::RegisterHostTemplate();
        // The tag is how the panel's parent is recognised, so the object must carry it before the
        // boot shows its first dialog.
        player().CreateObject("Dialogs").SetTag(std::string(GAME::UINativeTipsInter::PARENT_TAG));
    }
    // Undoes the set-up while the fixture's own members still exist: the panel is hidden and the
    // player shut down before the static state behind them is reset.
    ~BootTest() override {
        GAME::UINativeTips::Hide();
        ShutDownPlayer();
        platform::engine::BuiltinTemplates::ResetForTesting();
        Reset();
        platform::java::SetCurrent(m_java);
    }
    // A boot class that gains static state needs its reset added here, or one test's outcome may
    // depend on the test before it.
    static void Reset() {
        PROGRAM::Main::ResetForTesting();
        GAME::GameSettingNative::ForgetInstance();
        GAME::ServerUrlInfomation::ResetForTesting();
        GAME::HotfixConfigure::ResetForTesting();
        VORODE::ResManager::ResetForTesting();
        GAME::AssemblyLoader::ResetForTesting();
        GAME::InterClassHelper::SetAdaptor(nullptr);
        GAME::SecretInter::ResetForTesting();
        GAME::Secret::ResetForTesting();
    }

    // r_seedUrl: another seed server than the nginx of the fixture.
    void WriteBuildValues(bool r_testMode, std::uint8_t r_mask = 0, bool r_usePdb = false,
                          const std::string& r_seedUrl = "") {
        // The app version 1.2.0 and build 45 differ on purpose from what Boot lets the device
        // report, so a test can tell which source was used.
        const std::string config = std::string(R"({"m_seedUrl":")") +
                                   (r_seedUrl.empty() ? m_nginx.Url("/seed") : r_seedUrl) +
                                   R"(","m_seedName":"seed.json","m_secret":")" + kSeedKey +
                                   R"(","m_version_android":7,"m_apkVersion_android":"1.2.0",)"
                                   R"("m_apkBuildNumber_android":45,"m_versionType":"Release","m_usePdb":)" +
                                   (r_usePdb ? "true" : "false") +
                                   ","
                                   R"("m_assetbundleFolder":"A","m_prefix":"XY"})";
        // The path is fixed, so a further call from a test overwrites the values the constructor
        // wrote.
        const std::string values = DataPath() + "/build_values.ini";
        // A failed fatal check returns from this method only, leaving the two settings below unset
        // while the caller carries on.
        ASSERT_TRUE(GAME::AutoScripts::WriteFile(
            values, {.contentKey = kContentKey, .mask = r_mask, .configurationJson = config, .testMode = r_testMode},
            "blob-key"));
        platform::device::Current().settings().Set("build_values", values);
        // Must be the key the file was written with just above.
        platform::device::Current().settings().Set("secret_blob_key", "blob-key");
    }

    static std::string Encipher(const std::string& r_text, const std::string& r_key) {
        return AsText(VORODE::Encrypter::Encrypt(std::vector<std::uint8_t>(r_text.begin(), r_text.end()), r_key));
    }
    // Returns the bundle in its served form, enciphered with the content key; checksums and sizes
    // in the list are taken from this form.
    static std::string Bundle(const platform::engine::BundleWriter& r_writer) {
        return Encipher(AsText(r_writer.Bytes()), kContentKey);
    }

    // The server's files under /ab (bundles) and /cfg (seed-side files), and the seed.
    void ServeSeed(const std::string& r_json) {
        // The folder 7 agrees with m_version_android in the build values.
        testsupport::WriteFile(m_server.path() + "/seed/7/seed.json", Encipher(r_json, kSeedKey));
    }
    // The defaults describe a server that agrees with the build values: version code 7 and bundle
    // updates on. A test passes other values to reach the other branches of the boot.
    std::string SeedJson(const std::string& r_versionCode = "7", const std::string& r_subver = "2",
                         bool r_abUpdateEnable = true) const {
        // The version code and sub-version are written as JSON strings, but the update flag as the
        // bare number 1 or 0.
        return R"({"downloadAB":")" + m_nginx.Url("/ab") + R"(","downloadABFolder":")" + m_nginx.Url("/cfg") +
               R"(","subver":")" + r_subver + R"(","versionCode":")" + r_versionCode + R"(","ab_andr":)" +
               (r_abUpdateEnable ? "1" : "0") + R"(,"downloadAddress":"https://store.example/app"})";
    }
    // The parts are m_assetbundleFolder, the version, the folder name and the platform, below the
    // seed's downloadAB address.
    std::string BundleDir() const { return m_server.path() + "/ab/A/7/" + kFolder + "/Android"; }
    // Stores the bundle and rewrites the list, so the two agree after each call; serving a path
    // again replaces its entry. For a bundle that contradicts its list line, write the file under
    // BundleDir directly.
    void ServeBundle(const std::string& r_path, const std::string& r_bytes) {
        testsupport::WriteFile(BundleDir() + "/" + r_path, r_bytes);
        m_bundles[r_path] = r_bytes;
        WriteList();
    }
    void WriteList() {
        std::string list;
        // Each line holds path, MD5 and size in bytes, separated by commas and ended by "\r\n".
        // The map gives them in path order.
        for (const auto& [path, bytes] : m_bundles)
            list += path + "," + Md5(bytes) + "," + std::to_string(bytes.size()) + "\r\n";
        testsupport::WriteFile(BundleDir() + "/main.md5", list);
    }
    void ServeAll() {
        ServeSeed(SeedJson());
        // Plain text, unlike the files around it, and with a line ending after the name that the
        // reader has to cope with.
        testsupport::WriteFile(m_server.path() + "/cfg/A/7/ab_folder.XY.txt", std::string(kFolder) + "\r\n");
        testsupport::WriteFile(m_server.path() + "/cfg/A/7/subver/" + kFolder + "/xy.cfg",
                               Encipher(R"({"apiUrls":["http://api.example"]})", kSeedKey));
        // This one is under the content key, while the sub-version file above is under the seed
        // key.
        testsupport::WriteFile(
            m_server.path() + "/cfg/A/7/" + kFolder + "/Android/hotfix_configures/XY/game_configs.cfg",
            Encipher(R"({"greeting":"hello"})", kContentKey));
        // The manifest names other/common_ab, but the default set does not serve that bundle;
        // ServeAssembly adds it.
        ServeBundle("Android",
                    Bundle(platform::engine::BundleWriter("manifest")
                               .AddManifest("AssetBundleManifest", {{"other/common_ab", {}}, {"ui/a_ab", {}}})));
        ServeBundle("ui/a_ab", Bundle(platform::engine::BundleWriter("ui/a_ab").AddText("a.txt", "A")));
        // The package brings the sub-version file of an older sub-version.
        testsupport::WriteFile(m_package.path() + "/xy.cfg", Encipher(R"({"apiUrls":["http://old"]})", kSeedKey));
    }
    // Without r_pdb the bundle holds the assembly alone. A second call replaces the first bundle,
    // as both use the same path.
    void ServeAssembly(const std::vector<std::uint8_t>& r_dll, const std::vector<std::uint8_t>* r_pdb = nullptr) {
        platform::engine::BundleWriter writer("other/common_ab");
        writer.AddBytes("DllGameMain.dll", r_dll);
        if (r_pdb != nullptr) writer.AddBytes("DllGameMain.pdb", *r_pdb);
        ServeBundle("other/common_ab", Bundle(writer));
    }
    // The packaged archive with bundles and their list.
    // r_listStart opens the list (a byte-order mark, say).
    void Package(const std::string& r_key, const std::map<std::string, std::string>& r_bundles,
                 const std::string& r_listStart = "") {
        std::vector<testsupport::ArchiveBuilder::ZipEntry> entries;
        std::string list = r_listStart;
        for (const auto& [path, bytes] : r_bundles) {
            entries.push_back({.name = path, .data = bytes});
            // The packaged list has no size column and ends its lines with "\n" alone, unlike the
            // server's list. The bundle bytes are packed as given, so the caller enciphers them
            // first.
            list += path + "," + Md5(bytes) + "\n";
        }
        entries.push_back({.name = "main.md5", .data = list});
        // The key text is written as it is, beside the archive and not inside it.
        testsupport::WriteFile(m_package.path() + "/resources.cfg", r_key);
        testsupport::WriteFile(m_package.path() + "/resources.zip", AsText(testsupport::ArchiveBuilder::Zip(entries)));
    }

    // Places the entry behaviour; it starts at the next frame.
    // The device reports app version 2.0.0, build 46 unless r_deviceKnowsTheApp is false.
    PROGRAM::Main& Boot(bool r_deviceKnowsTheApp = true) {
        // The pointer is kept for UntilDialogOrHandOver, which reads the current step through it;
        // Boot must therefore be called first.
        m_main = &player().CreateObject("Main").AddComponent<PROGRAM::Main>();
        // Version 2.0.0 and build 46 stand against 1.2.0 and 45 in the build values. With false,
        // no app information is set.
        if (r_deviceKnowsTheApp)
            m_main->SetAppInfo({.applicationVersion = [] { return std::string("2.0.0"); },
                                .applicationBuildNumber = [] { return 46; }});
        return *m_main;
    }
    // Runs frames until the retry dialog or the update notice shows, or the hand-over step runs.
    bool UntilDialogOrHandOver() {
        // Either outcome ends the wait, so a test still has to check DialogShowing or the step to
        // learn which one it got.
        return FramesUntil([&] { return DialogShowing() || m_main->stepCur() == PROGRAM::Main::Step::INITIALIZE; });
    }
    // The tips panel the boot shows its retry dialog and update notice in.
    static bool DialogShowing() { return GAME::UINativeTipsInter::instance() != nullptr; }
    static std::string Caption() {
        // With no panel up a marker text is returned, so a comparison fails readably instead of
        // following a null pointer.
        GAME::UINativeTipsInter* panel = GAME::UINativeTipsInter::instance();
        return panel != nullptr ? panel->m_caption->text : "<none>";
    }
    static std::string DialogButton() {
        GAME::UINativeTipsInter* panel = GAME::UINativeTipsInter::instance();
        return panel != nullptr ? panel->m_caption_positive->text : "<none>";
    }
    // Presses the panel's button, as the player would.
    static bool Press() { return GAME::UINativeTipsInter::PressButton(); }
    static std::string ErrorCaption(int r_error) {
        // For 8 the caption ends in "(e8)". The text must match the boot's own, line breaks
        // included.
        return "與伺服器失去連接\n請檢查網絡並重試\n(e" + std::to_string(r_error) + ")";
    }
    bool HasLine(platform::log::Level r_level, const std::string& r_fragment) {
        // Looks only at lines of exactly this level, and a fragment anywhere in the line is
        // enough.
        for (const auto& line : log().Texts(r_level))
            if (line.find(r_fragment) != std::string::npos) return true;
        return false;
    }
    std::string Root() const { return DataPath(); }

    // Declared before m_nginx, whose initialiser uses this path. Members are destroyed in reverse
    // order, so the server object goes before its folder does.
    testsupport::TempDir m_server{"gamehost-boot-server"};
    testsupport::NginxServer m_nginx{m_server.path()};
    testsupport::TempDir m_package{"gamehost-boot-package"};
    // The served bundles by path, in enciphered form; WriteList builds the whole list from it.
    std::map<std::string, std::string> m_bundles;
    // Null until Boot has run.
    PROGRAM::Main* m_main = nullptr;
    // The bridge found at the start, held only to be set again by the destructor.
    platform::java::JavaBridge* m_java = nullptr;
};

}  // namespace boottest
