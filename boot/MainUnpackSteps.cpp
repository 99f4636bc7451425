// The first two steps: the packaged content archive and the content packs, unpacked into the
// storage root whenever their key differs from the one recorded at the last complete unpack.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/BootText.h"
#include "boot/GameSettingNative.h"
#include "boot/Main.h"
#include "content/archive/ZIP.h"
#include "content/streaming/StreamingAssetsLoader.h"
#include "core/util/Exception.h"
#include "core/util/PathController.h"
#include "core/util/WholeFile.h"
#include "core/util/ZADozodi.h"
#include "platform/log/Log.h"

namespace PROGRAM {

namespace {

// What a field read past the end of a split line throws.
[[noreturn]] void ThrowIndexOutOfRange() { throw std::out_of_range("Index was outside the bounds of the array."); }

}  // namespace

// The text of resources.cfg is the key: when it equals the saved one the archive is already
// unpacked. Every handled failure logs and still calls Advance, so a bad archive doesn't stop the
// boot, and since the key is stored only at the end, the unpack is tried again on the next start.
core::Task<void> Main::OnUnZipAssetStream() {
    GAME::StreamingAssetsLoader loader;
    std::shared_ptr<GAME::StreamingAssetsLoader::Info> cfg = co_await loader.Load("resources.cfg", false);
    if (cfg->resultType != GAME::StreamingAssetsLoader::LoadResultType::SUCCESS || cfg->text.empty()) {
        platform::log::Error("读取resources.cfg失败 : " +
                             std::string(GAME::StreamingAssetsLoader::NameOf(cfg->resultType)));
        Advance();
        co_return;
    }
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    if (cfg->text == setting.unZipAssetStreamKey) {
        Advance();
        co_return;
    }
    const std::string key = cfg->text;
    std::shared_ptr<GAME::StreamingAssetsLoader::Info> zip = co_await loader.Load("resources.zip", true);
    if (zip->resultType != GAME::StreamingAssetsLoader::LoadResultType::SUCCESS || zip->bytes.empty()) {
        platform::log::Error("读取resources.zip失败 : " +
                             std::string(GAME::StreamingAssetsLoader::NameOf(zip->resultType)));
        Advance();
        co_return;
    }
    const std::string root = VORODE::PathController::persistentDataPath();
    // The archive replaces bundles whose entries may name other bytes: until its list is recorded
    // the saved state vouches for none of them. Entries of bundles it doesn't carry come back.
    std::vector<std::pair<std::string, std::string>> recorded;
    setting.abVersions.ForEach(
        [&](const std::string& r_key, const std::string& r_md5) { recorded.emplace_back(r_key, r_md5); });
    if (!recorded.empty()) {
        setting.abVersions.Clear();
        setting.Save();
    }
    const bool unzipped = co_await GAME::ZIP::Unzip(std::move(zip->bytes), root);
    // The entries held in memory aren't put back on this path: files may have been partly
    // replaced, so the saved list stays empty.
    if (!unzipped) {
        platform::log::Error("解压resources.zip失败");
        Advance();
        co_return;
    }
    try {
        const std::vector<std::uint8_t> list = core::WholeFile::Read(root + "/main.md5");
        for (const std::string& line :
             BootText::Lines(std::string_view(reinterpret_cast<const char*>(list.data()), list.size()))) {
            std::vector<std::string> fields = BootText::Split(line, ',');
            // A line with fewer than two fields, name and MD5 text, throws into the catch below,
            // which leaves the key unrecorded.
            if (fields.size() < 2) ThrowIndexOutOfRange();
            setting.abVersions.Set(fields[0], fields[1]);
        }
        // The archive's entry wins over the old one: with a=1 and b=2 recorded and a=9 in the
        // archive, the list ends as a=9 and b=2.
        for (auto& [key, md5] : recorded)
            if (setting.abVersions.Find(key) == nullptr) setting.abVersions.Set(std::move(key), std::move(md5));
    } catch (...) {
        platform::log::Error("读取main.md5失败 , ex = " + core::ExceptionMessage(std::current_exception()));
        Advance();
        co_return;
    }
    // Key and list reach the disk in the same save. A key stored before the list was complete
    // would make the next start skip the unpack.
    setting.unZipAssetStreamKey = key;
    setting.Save();
    Advance();
}

// The key is the MD5 of the whole list text, so a change in a single line unpacks all the listed
// packs again, not just the one that changed. Failures are logged and the boot goes on.
core::Task<void> Main::OnUnZipAssetStreamQP() {
    GAME::StreamingAssetsLoader loader;
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    std::shared_ptr<GAME::StreamingAssetsLoader::Info> list = co_await loader.Load("qp.md5", false);
    if (list->resultType != GAME::StreamingAssetsLoader::LoadResultType::SUCCESS || list->text.empty()) {
        // An MD5 text is never empty, so with the key cleared the next readable list can't match
        // and its packs are unpacked again.
        setting.qpVersionKey.clear();
        setting.Save();
        platform::log::Error("读取qp.md5失败 : " + std::string(GAME::StreamingAssetsLoader::NameOf(list->resultType)));
        Advance();
        co_return;
    }
    const std::string key = VORODE::ZADozodi::MD5Encrypt(list->text);
    if (key == setting.qpVersionKey) {
        platform::log::Error("读取qp.md5的key和本地一样，将不解压");
        Advance();
        co_return;
    }
    const std::string root = VORODE::PathController::persistentDataPath();
    std::exception_ptr failure;
    try {
        // Emptied in memory first, so that packs no longer listed drop out; the new list is saved
        // together with its key after the loop.
        setting.qpVersions.Clear();
        // Packs in the order they first appear; a name listed again keeps its first MD5 text.
        std::vector<std::pair<std::string, std::string>> packs;
        std::map<std::string, std::size_t, std::less<>> seen;
        for (const std::string& line : BootText::Split(list->text, '\n')) {
            // Without this the empty piece after a final line break would fail the field count and
            // end the unpack before the first pack.
            if (BootText::IsBlank(line)) continue;
            std::vector<std::string> fields = BootText::Split(line, ',');
            if (fields.size() < 2) ThrowIndexOutOfRange();
            // For "a,1", "b,2", "a,3" the third insert reports that the name is known, leaving a
            // with 1 and b with 2, so each pack is unzipped once.
            if (seen.emplace(fields[0], packs.size()).second) packs.emplace_back(fields[0], fields[1]);
        }
        for (const auto& [name, md5] : packs) {
            std::shared_ptr<GAME::StreamingAssetsLoader::Info> pack = co_await loader.Load(name, true);
            // A pack that can't be read is passed over and gets no entry in qpVersions; the
            // remaining packs still get their turn.
            if (pack->resultType != GAME::StreamingAssetsLoader::LoadResultType::SUCCESS || pack->bytes.empty())
                continue;
            const bool unzipped = co_await GAME::ZIP::Unzip(std::move(pack->bytes), root);
            if (unzipped) {
                // Entered only after its own unzip succeeded, so the list names just the packs
                // that were unpacked.
                setting.qpVersions.Set(name, md5);
                platform::log::Info("解压" + name + "成功");
            } else {
                platform::log::Error("解压" + name + "失败");
            }
        }
        setting.qpVersionKey = key;
        setting.Save();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) platform::log::Error("读取qp.md5失败 , ex = " + core::ExceptionMessage(failure));
    Advance();
}

}  // namespace PROGRAM
