// Steps 4 to 7: the seed (servers, required client version, sub-version), the sub-version file
// and the asset-bundle folder of the current bundle set.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "boot/BootText.h"
#include "boot/GameSettingNative.h"
#include "boot/HotfixConfigure.h"
#include "boot/Main.h"
#include "boot/ServerUrlInfomation.h"
#include "boot/services/EditorConfig.h"
#include "boot/services/NativeConfig.h"
#include "bridges/GamePlatform.h"
#include "bridges/UINativeTips.h"
#include "content/download/Downloader.h"
#include "content/http/Http.h"
#include "content/http/HttpResult.h"
#include "content/res/ResManager.h"
#include "content/streaming/StreamingAssetsLoader.h"
#include "core/async/DelayScheduler.h"
#include "core/calltable/InterClassHelper.h"
#include "core/json/CultureInfo.h"
#include "core/json/NetText.h"
#include "core/util/AtomicFile.h"
#include "core/util/Exception.h"
#include "core/util/PathController.h"
#include "core/util/WholeFile.h"
#include "platform/clock/Clock.h"
#include "platform/log/Log.h"

namespace PROGRAM {

namespace {

// The time goes into the query of the seed, folder and sub-version addresses, so the address
// changes as the clock moves on and a cache keyed on the full address can't answer with an older
// file.
std::string TimeStamp() { return std::to_string(platform::clock::UnixMilliseconds(platform::clock::Current().Now())); }

// Drops line feeds, carriage returns and spaces anywhere in the text, not just at its ends; tabs
// stay. "ab 12\r\n" becomes "ab12".
std::string WithoutBreaksAndSpaces(std::string_view r_text) {
    std::string out;
    for (char c : r_text)
        if (c != '\n' && c != '\r' && c != ' ') out += c;
    return out;
}

// The file's bytes, or none when it is missing.
core::Bytes ReadIfPresent(const std::string& r_path) {
    // With the error code a failed query doesn't throw: it counts as no regular file, and so does
    // a folder at this path.
    std::error_code error;
    if (!std::filesystem::is_regular_file(r_path, error)) return nullptr;
    return std::make_shared<std::vector<std::uint8_t>>(core::WholeFile::Read(r_path));
}

// A file that isn't there, or can't be deleted, is no error here: callers are often already on a
// failure path and must still reach their own dialog.
void RemoveIfPresent(const std::string& r_path) {
    std::error_code error;
    std::filesystem::remove(r_path, error);
}

// Deciphered with the seed key through the call table; when the table declines the bytes stay
// as read. None counts as empty.
core::Bytes Decipher(core::Bytes r_bytes) {
    // Once the table answers, its result is final, even when it holds no bytes; the bytes as read
    // are used only when there was no hit. Callers therefore test for null as well as for empty.
    GAME::InterClassHelper::Result result =
        GAME::InterClassHelper::RunMethod("VORODE.Encrypter", "Decrypt", {},
                                          {core::Value(r_bytes), core::Value(GAME::NativeConfig::instance().secret())});
    if (result.hit) return result.result.TryBytes();
    return r_bytes;
}

// Dereferences without a test, so the caller must have ruled out null first.
std::string TextOf(const core::Bytes& r_bytes) { return std::string(r_bytes->begin(), r_bytes->end()); }

// The failure comes back as a value, null for success, because callers wait and try again after
// it, and co_await isn't allowed inside a catch block.
core::Task<std::exception_ptr> Fetch(const std::string& r_url, const std::string& r_path) {
    auto downloader = std::make_shared<GAME::Downloader>(r_url, r_path);
    co_return co_await downloader->StartAsync();
}

// A folder name from the server goes into every address of the bundle set: it must stay one
// plain path step.
bool IsPlainFolderName(std::string_view r_name) {
    // "v12" passes; "", "a/b", "..", "a..b" and "v1?x" don't. A '?' or '#' would end the path part
    // of the address early and turn the steps appended behind it into a query or fragment.
    return !r_name.empty() && r_name.find('/') == std::string_view::npos &&
           r_name.find('\\') == std::string_view::npos && r_name.find("..") == std::string_view::npos &&
           r_name.find('?') == std::string_view::npos && r_name.find('#') == std::string_view::npos;
}

}  // namespace

// The name tells a plain file from an enciphered one: prefix "AB" gives "abdev.cfg" when plain and
// "ab.cfg" otherwise. OnCheckSubVer and OnGetSubVer each call this and must get the same path, so
// secret, prefix and the table's answer have to stay the same between the two steps.
Main::SubVerPath Main::GetSubVerPath() {
    const GAME::NativeConfig& config = GAME::NativeConfig::instance();
    bool plain = config.secret().empty();
    if (!plain) {
        GAME::InterClassHelper::Result decrypts = GAME::InterClassHelper::RunMethod("VORODE.Encrypter", "IsDecrypt");
        const bool* answer = decrypts.result.TryGet<bool>();
        // Only a clear true selects the enciphered name: no hit, an answer that is no bool, and
        // false all count as plain.
        plain = !decrypts.hit || answer == nullptr || !*answer;
    }
    SubVerPath out;
    out.file = BootText::Lower(config.prefix()) + (plain ? "dev.cfg" : ".cfg");
    out.path = VORODE::PathController::persistentDataPath() + "/" + out.file;
    return out;
}

// Each round asks for the seed under the client's version and then for the shared one: for version
// 12 that is seedUrl/12/seedName, then seedUrl/seedName. The file is deciphered and loaded into
// ServerUrlInfomation, which the later steps read, and last comes the version check. The step ends
// in Advance, in an error dialog or in the update notice.
core::Task<void> Main::OnDownloadSeed() {
    const GAME::NativeConfig& config = GAME::NativeConfig::instance();
    const std::string path = VORODE::PathController::persistentDataPath() + "/conf.bytes";
    bool fetched = false;
    std::string lastAddress;
    std::exception_ptr error;
    for (int attempt = 0; attempt < DOWNLOAD_ERROR_MAX && !fetched; ++attempt) {
        const std::string t = TimeStamp();
        const std::string first =
            config.seedUrl() + "/" + std::to_string(config.version()) + "/" + config.seedName() + "?t=" + t;
        error = co_await Fetch(first, path);
        if (!error) {
            fetched = true;
            break;
        }
        if (m_isTestMode) platform::log::Error("下载" + first + "失败, " + core::ExceptionMessage(error));
        const std::string second = config.seedUrl() + "/" + config.seedName() + "?t=" + t;
        // The shared address is the last one tried in a failed round, so after the loop this text
        // and the held exception belong to the same download.
        lastAddress = second;
        error = co_await Fetch(second, path);
        if (!error) {
            fetched = true;
            break;
        }
        if (m_isTestMode) platform::log::Error("下载" + second + "失败, " + core::ExceptionMessage(error));
        co_await core::Delay(std::chrono::milliseconds(DOWNLOAD_ERROR_WAIT));
    }
    if (!fetched) {
        // Said also outside test mode: without it a player learns only the dialog's number.
        platform::log::Error("种子文件下载失败 , url = " + lastAddress + " , ex = " + core::ExceptionMessage(error));
        ShowErrorAndReset(StepError::SEED_DOWNLOAD);
        co_return;
    }
    // A download that reported success but left no file gives null here and ends as SEED_EMPTY
    // instead of throwing.
    core::Bytes bytes = ReadIfPresent(path);
    bytes = Decipher(bytes);
    if (!bytes || bytes->empty()) {
        platform::log::Error("种子文件为空");
        ShowErrorAndReset(StepError::SEED_EMPTY);
        co_return;
    }
    const std::string text = TextOf(bytes);
    if (m_isTestMode) platform::log::Error(text);
    // Deleted before the text is judged, so a seed that doesn't load isn't left in storage; the
    // text is already in memory.
    RemoveIfPresent(path);
    // Load may have replaced some fields before it answers false, so the boot must not go on with
    // them.
    if (!GAME::ServerUrlInfomation::Load(text)) {
        platform::log::Error("种子文件不合法");
        ShowErrorAndReset(StepError::SEED_READ);
        co_return;
    }
    std::int32_t required = 0;
    // A missing or unreadable version code counts as 0 and so demands nothing of a client whose
    // version is 0 or more. The invariant culture keeps the reading independent of the device's
    // language settings.
    if (!JsonTree::NetText::TryParseInteger(GAME::ServerUrlInfomation::versionCode(), JsonTree::NumberStyles::Any,
                                            JsonTree::CultureInfo::Invariant(), required))
        required = 0;
    // With 105 required, version 105 goes on and 104 gets the notice.
    if (config.version() >= required) {
        Advance();
        co_return;
    }
    co_await ShowUpdateNoticeForever();
}

core::Task<void> Main::ShowUpdateNoticeForever() {
    // A client older than the servers demand can go no further: the notice comes back after
    // every confirm.
    m_screen.storeAddress = GAME::ServerUrlInfomation::downloadAddress();
    // The loop has no exit of its own, so the seed step that awaits it never advances.
    while (true) {
        if (!co_await GAME::UINativeTips::Show("檢測到新版本\r\n 請更新", "")) {
            // Not shown (another panel is up, or the scene has no place for one) or taken away
            // without its button: asked again a little later.
            co_await core::Delay(std::chrono::milliseconds(DOWNLOAD_ERROR_WAIT));
            continue;
        }
        const std::string& address = GAME::ServerUrlInfomation::downloadAddress();
        platform::log::Info(address);
        // When the hook is set it takes the place of the platform call, and the notice simply
        // returns.
        if (openUrl) {
            openUrl(address);
            continue;
        }
        bool opened = false;
        // An exception let through here would end the loop and with it the notice; caught, it's a
        // log line and the player can press again.
        try {
            opened = GAMEPLATFORM::GamePlatform::OpenUrl(address);
        } catch (...) {
            platform::log::Error(core::ExceptionMessage(std::current_exception()));
        }
        if (!opened) platform::log::Warning("无法打开地址 : " + address);
    }
}

// Makes sure a sub-version file lies in storage, taking the packaged one if need be. The texts are
// passed by value so that the coroutine owns them across its waits.
core::Task<bool> Main::OnCopySubVer(std::string r_path, std::string r_file) {
    std::error_code error;
    // A file already in storage wins, so one downloaded on an earlier start isn't overwritten by
    // the packaged one. Its content isn't looked at until OnGetSubVer.
    if (std::filesystem::exists(r_path, error)) co_return true;
    GAME::StreamingAssetsLoader loader;
    std::shared_ptr<GAME::StreamingAssetsLoader::Info> info = co_await loader.Load(r_file, true);
    if (info->resultType == GAME::StreamingAssetsLoader::LoadResultType::SUCCESS && !info->bytes.empty()) {
        std::string reason;
        // Written atomically because the existence test above would accept a half-written file on
        // the next start.
        if (core::WriteFileAtomically(r_path, info->bytes, &reason)) co_return true;
        platform::log::Error("写入" + r_path + "失败: " + reason);
        co_return false;
    }
    platform::log::Error("读取" + r_file +
                         "失败: " + std::string(GAME::StreamingAssetsLoader::NameOf(info->resultType)));
    co_return false;
}

// Settles m_update_subver, which OnUpdateABFolder and OnGetSubVer act on later. The seed must be
// loaded by now, since its sub-version is compared here.
core::Task<void> Main::OnCheckSubVer() {
    const SubVerPath where = GetSubVerPath();
    const bool ok = co_await OnCopySubVer(where.path, where.file);
    m_update_subver = false;
    if (ok) {
        const std::string& subver = GAME::ServerUrlInfomation::subver();
        // With "7" saved, a seed saying "8" asks for a download, while "7", "0" or an empty text
        // doesn't. The values are compared as text, not as numbers.
        m_update_subver = !subver.empty() && subver != "0" && subver != GAME::GameSettingNative::instance().subver;
    } else {
        platform::log::Error("从StreamingAssets复制" + where.file + "失败, 将下载");
        RemoveIfPresent(where.path);
        // Without a local copy the download is due whatever the seed's sub-version says, since
        // OnGetSubVer needs a file to read.
        m_update_subver = true;
    }
    platform::log::Info(std::string("subver是否需要下载?(") + (m_update_subver ? "True" : "False") + ")");
    Advance();
}

core::Task<void> Main::OnUpdateABFolder() {
    const bool local =
        VORODE::ResManager::RES_EDITOR() && GAME::EditorConfig::GetValue(GAME::EditorConfigType::热更配置读本地, false);
    // All three must hold to skip the step: updates off in the seed, no sub-version download due,
    // and an editor set to read its local configuration.
    if (!GAME::ServerUrlInfomation::abUpdateEnable() && !m_update_subver && local) {
        Advance();
        co_return;
    }
    const GAME::NativeConfig& config = GAME::NativeConfig::instance();
    const std::string version = std::to_string(config.version());
    std::string reply;
    for (int attempt = 0; attempt < DOWNLOAD_ERROR_MAX; ++attempt) {
        const std::string url = GAME::ServerUrlInfomation::downloadABFolder() + "/" + config.assetbundleFolder() + "/" +
                                version + "/ab_folder." + config.prefix() + ".txt?t=" + TimeStamp();
        std::shared_ptr<VORODE::HttpResult> result = co_await VORODE::Http::RequestTask(url, nullptr, 6000, true);
        // The record is reused after this routine's next wait: read it now.
        const std::string error = result->error();
        const std::string text = result->reply();
        // An empty reply without an error counts as a failed try too.
        if (error.empty() && !text.empty()) {
            reply = text;
            break;
        }
        platform::log::Error("abFolder.txt返回为空 , error = " + error);
        co_await core::Delay(std::chrono::milliseconds(DOWNLOAD_ERROR_WAIT));
    }
    if (reply.empty()) {
        ShowErrorAndReset(StepError::AB_FOLDER_DOWNLOAD);
        co_return;
    }
    // The reply is the content of a text file, so a line break at its end has to go before the
    // name is checked. A reply of nothing but blanks becomes empty here and is then refused.
    const std::string folder = WithoutBreaksAndSpaces(reply);
    if (!IsPlainFolderName(folder)) {
        platform::log::Error("abFolder.txt不合法 : " + folder);
        ShowErrorAndReset(StepError::AB_FOLDER_DOWNLOAD);
        co_return;
    }
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    // Set before the addresses are built from it; OnDownloadSubVer also reads it in a later step.
    setting.abFolder = folder;
    setting.Save();
    const std::string platformName = VORODE::ResManager::GetPlatformName();
    SetUrlDownload(GAME::ServerUrlInfomation::downloadAB() + "/" + config.assetbundleFolder() + "/" + version + "/" +
                   setting.abFolder + "/" + platformName);
    // The hotfix address starts from downloadABFolder, while the bundle address above starts from
    // downloadAB; below that, both follow the same folder, version, set and platform steps.
    GAME::HotfixConfigure::SetUrlDownload(GAME::ServerUrlInfomation::downloadABFolder() + "/" +
                                          config.assetbundleFolder() + "/" + version + "/" + setting.abFolder + "/" +
                                          platformName + "/hotfix_configures/" + config.prefix());
    WriteVersionLabel();
    // The folder name is already stripped, but the other parts come from the seed and the build
    // configuration, so the finished address is stripped as a whole.
    SetUrlDownload(WithoutBreaksAndSpaces(url_download()));
    Advance();
}

// One round of two addresses: the file for the current bundle set, then the one under "default".
// It needs the abFolder saved by OnUpdateABFolder; repeating the round is left to OnGetSubVer.
core::Task<bool> Main::OnDownloadSubVer(std::string r_path, std::string r_file) {
    const GAME::NativeConfig& config = GAME::NativeConfig::instance();
    const std::string version = std::to_string(config.version());
    const std::string t = TimeStamp();
    const std::string base =
        GAME::ServerUrlInfomation::downloadABFolder() + "/" + config.assetbundleFolder() + "/" + version + "/subver/";
    const std::string first = base + GAME::GameSettingNative::instance().abFolder + "/" + r_file + "?t=" + t;
    if (m_isTestMode) platform::log::Info("开始下载 : " + first);
    std::exception_ptr error = co_await Fetch(first, r_path);
    if (!error) co_return true;
    if (m_isTestMode) platform::log::Error("下载" + first + "失败 : " + core::ExceptionMessage(error));
    const std::string second = base + "default/" + r_file + "?t=" + t;
    if (m_isTestMode) platform::log::Info("开始下载 : " + second);
    error = co_await Fetch(second, r_path);
    if (!error) co_return true;
    if (m_isTestMode) platform::log::Error("下载" + second + "失败 : " + core::ExceptionMessage(error));
    co_return false;
}

// Reads the sub-version file, downloaded first if the check step asked for it, and loads the
// server lists from it.
core::Task<void> Main::OnGetSubVer() {
    const SubVerPath where = GetSubVerPath();
    if (m_update_subver) {
        bool fetched = false;
        for (int attempt = 0; attempt < DOWNLOAD_ERROR_MAX; ++attempt) {
            if (co_await OnDownloadSubVer(where.path, where.file)) {
                fetched = true;
                break;
            }
            co_await core::Delay(std::chrono::milliseconds(DOWNLOAD_ERROR_WAIT));
        }
        if (!fetched) {
            // Each failure below deletes the file as well: left in place, it would pass the
            // existence test in OnCopySubVer on the next run and keep the packaged copy from being
            // used.
            RemoveIfPresent(where.path);
            ShowErrorAndReset(StepError::SUBVER_DOWNLOAD);
            co_return;
        }
    }
    // A file gone since the copy step throws here; the step guard shows the retry dialog.
    core::Bytes bytes = std::make_shared<std::vector<std::uint8_t>>(core::WholeFile::Read(where.path));
    bytes = Decipher(bytes);
    if (!bytes || bytes->empty()) {
        platform::log::Error("文件" + where.file + "为空");
        RemoveIfPresent(where.path);
        ShowErrorAndReset(StepError::SUBVER_EMPTY);
        co_return;
    }
    const std::string text = TextOf(bytes);
    if (m_isTestMode) platform::log::Error(text);
    // False also for well-formed JSON whose apiUrls is missing or empty.
    if (!GAME::ServerUrlInfomation::LoadUrls(text)) {
        platform::log::Error("读取文件" + where.file + "错误");
        RemoveIfPresent(where.path);
        ShowErrorAndReset(StepError::SUBVER_READ);
        co_return;
    }
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    // Recorded only once the lists are loaded. Saved earlier, it would match the seed on the next
    // start and OnCheckSubVer would see no need to download a file that was never read
    // successfully.
    setting.subver = GAME::ServerUrlInfomation::subver();
    setting.Save();
    Advance();
}

}  // namespace PROGRAM
