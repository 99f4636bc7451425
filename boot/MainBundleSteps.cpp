// Steps 8 to 11: the bundle list compared with the installed bundles, the changed bundles
// downloaded by the group (its callbacks record and check each one), the hot-update configs and
// the bundle manifest.
//
// The update state never vouches for a file it has not seen installed: before the group starts,
// the entries of the bundles it will replace are dropped and the state saved; each bundle arrives
// under a temporary name beside its target, is checked against the list's MD5 text, renamed into
// place, and only then recorded; the group's end saves the state. So after a kill at any moment
// every saved entry names a file with that MD5, or no file.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "boot/BootText.h"
#include "boot/BundleCheck.h"
#include "boot/GameSettingNative.h"
#include "boot/HotfixConfigure.h"
#include "boot/Main.h"
#include "boot/ServerUrlInfomation.h"
#include "content/download/Downloader.h"
#include "content/res/ResManager.h"
#include "core/util/Exception.h"
#include "core/util/HostTemporary.h"
#include "core/util/PathController.h"
#include "core/util/SafePath.h"
#include "core/util/WholeFile.h"
#include "platform/log/Log.h"

namespace PROGRAM {

namespace {

// An unsigned 64-bit decimal number, white space around it allowed; none for anything else.
std::optional<std::uint64_t> ParseSize(std::string_view r_text) {
    while (!r_text.empty() && (r_text.front() == ' ' || r_text.front() == '\t')) r_text.remove_prefix(1);
    while (!r_text.empty() && (r_text.back() == ' ' || r_text.back() == '\t')) r_text.remove_suffix(1);
    if (!r_text.empty() && r_text.front() == '+') r_text.remove_prefix(1);
    if (r_text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : r_text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The bundle a block's temporary stands for: the name before the temporary's suffix.
std::string TargetOf(const std::string& r_staged) {
    const std::size_t at = r_staged.rfind(".tmp");
    return at == std::string::npos ? r_staged : r_staged.substr(0, at);
}

std::string ReplaceAll(std::string r_text, std::string_view r_what) {
    if (r_what.empty()) return r_text;
    std::size_t at = 0;
    while ((at = r_text.find(r_what, at)) != std::string::npos) r_text.erase(at, r_what.size());
    return r_text;
}

}  // namespace

core::Task<void> Main::OnUpdateMD5() {
    if (!GAME::ServerUrlInfomation::abUpdateEnable() || VORODE::ResManager::RES_EDITOR()) {
        Advance();
        co_return;
    }
    m_downloader->Clear();
    const std::string root = VORODE::PathController::persistentDataPath();
    const std::string url = url_download() + "/main.md5";
    const std::string path = root + "/main.md5";
    auto fetch = std::make_shared<GAME::Downloader>(url, path);
    std::exception_ptr error = co_await fetch->StartAsync();
    if (error) {
        platform::log::Error("下载" + url + "失败");
        ShowErrorAndReset(StepError::MAIN_MD5_DOWNLOAD);
        co_return;
    }
    const std::vector<std::uint8_t> bytes = core::WholeFile::Read(path);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    for (const std::string& line : BootText::Lines(text)) {
        if (BootText::IsBlank(line)) continue;
        std::vector<std::string> fields = BootText::Split(line, ',');
        const std::string name = GetItem<std::string>(&fields, 0, "");
        const std::string md5 = GetItem<std::string>(&fields, 1, "");
        const std::string* recorded = setting.abVersions.Find(name);
        if (recorded != nullptr && !recorded->empty() && *recorded == md5) continue;
        // The list names files to write below the storage root: a name that would leave it
        // fails the whole list.
        core::SafePath::Joined target = core::SafePath::Join(root, name);
        if (!target.ok() || target.relative.empty()) {
            platform::log::Error("main.md5中的路径不合法 : " + name + " , " + target.error);
            m_downloader->Clear();
            ShowErrorAndReset(StepError::MAIN_MD5_DOWNLOAD);
            co_return;
        }
        const std::uint64_t size = ParseSize(GetItem<std::string>(&fields, 2, "")).value_or(0);
        m_downloader->Add(url_download() + "/" + name,
                          core::HostTemporary::PathBeside(root + "/" + target.relative.generic_string()), size, md5);
    }
    Advance();
}

core::Task<void> Main::OnUpdateResource() {
    if (!GAME::ServerUrlInfomation::abUpdateEnable() || VORODE::ResManager::RES_EDITOR()) {
        Advance();
        co_return;
    }
    const std::uint64_t total = co_await m_downloader->GetLengthAsync();
    m_screen.downloadTotal = total;
    m_screen.downloadDone = 0;
    if (total > 0) {
        ShowProcess();
        m_process_value_cur = 0;
        m_isDownloading = true;
    }
    ++m_pass;
    m_rejectedBundles.clear();
    m_verifications.clear();
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    const std::string root = VORODE::PathController::persistentDataPath();
    bool dropped = false;
    for (const auto& block : m_downloader->blocks())
        dropped = setting.abVersions.Remove(ReplaceAll(TargetOf(block->savePath()), root + "/")) || dropped;
    if (dropped) setting.Save();
    m_downloader->Start();
}

void Main::OnResourceDownloadCompleteBlock(GAME::DownloaderGroup&,
                                           const std::shared_ptr<GAME::DownloaderGroup::Block>& r_block) {
    const std::string* md5 = std::any_cast<std::string>(&r_block->arg());
    m_verifications.push_back(VerifyBundle(r_block->savePath(), md5 != nullptr ? *md5 : std::string(), m_pass));
}

core::Task<void> Main::VerifyBundle(std::string r_staged, std::string r_md5, std::uint32_t r_pass) {
    auto self = std::static_pointer_cast<Main>(shared_from_this());
    const std::string root = VORODE::PathController::persistentDataPath();
    const std::string target = TargetOf(r_staged);
    const std::string key = ReplaceAll(target, root + "/");
    auto reject = [&] {
        std::error_code ignored;
        std::filesystem::remove(r_staged, ignored);
        if (r_pass == self->m_pass) self->m_rejectedBundles.push_back(key);
    };
    // A bundle is installed only when its bytes are the ones the list names; anything else (a
    // damaged transfer, a file swapped on the way) is removed so it is never opened, and fails
    // the pass. A line without an MD5 text can't be checked: that bundle is installed as it came.
    if (r_md5.empty()) {
        platform::log::Warning("main.md5中" + key + "没有md5 , 不校验直接安装");
    } else {
        const std::string actual = co_await BundleCheck::FileMd5Async(r_staged);
        if (!BundleCheck::Matches(actual, r_md5)) {
            platform::log::Error("ab校验失败 : " + key + " , md5 = " + r_md5 + " , 实际 = " + actual);
            reject();
            co_return;
        }
    }
    std::error_code error;
    std::filesystem::rename(r_staged, target, error);
    if (error) {
        platform::log::Error("ab安装失败 : " + key + " , " + error.message());
        reject();
        co_return;
    }
    GAME::GameSettingNative::instance().abVersions.Set(key, r_md5);
    ++self->m_downloadedBundles;
    const std::uintmax_t size = std::filesystem::file_size(target, error);
    if (!error) self->m_downloadedBytes += size;
}

void Main::OnResourceDownloadCompleteAll(GAME::DownloaderGroup&, std::exception_ptr r_exception) {
    if (r_exception) {
        if (m_isTestMode) platform::log::Error("ab下载失败 : " + core::ExceptionMessage(r_exception));
        ShowErrorAndReset(StepError::AB_DOWNLOAD);
        return;
    }
    static_cast<void>(FinishDownload(std::move(m_verifications)));
    m_verifications.clear();
}

core::Task<void> Main::FinishDownload(std::vector<core::Task<void>> r_verifications) {
    auto self = std::static_pointer_cast<Main>(shared_from_this());
    for (core::Task<void>& verification : r_verifications) co_await verification;
    GAME::GameSettingNative::instance().Save();
    if (!m_rejectedBundles.empty()) {
        // The records now match what is on disk; the removed bundles are listed again next pass.
        ShowErrorAndReset(StepError::AB_DOWNLOAD);
        co_return;
    }
    Advance();
}

core::Task<void> Main::OnUpdateHotfixConfig() {
    std::exception_ptr error = co_await GAME::HotfixConfigure::Reload();
    if (error) {
        platform::log::Error("下载hotfix_configure失败 , ex = " + core::ExceptionMessage(error));
        ShowErrorAndReset(StepError::HOTFIX_CONFIGURE_DOWNLOAD);
        co_return;
    }
    Advance();
}

core::Task<void> Main::OnInitializeResouce() {
    if (VORODE::ResManager::RES_EDITOR()) {
        Advance();
        co_return;
    }
    const bool ok = co_await VORODE::ResManager::OnInitializeAssetBundleAsync();
    if (!ok) {
        platform::log::Error("初始化ab包失败");
        ShowErrorAndReset(StepError::AB_MANIFEST_READ);
        co_return;
    }
    Advance();
}

}  // namespace PROGRAM
