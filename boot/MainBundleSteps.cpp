// Steps 8 to 11: the bundle list compared with the installed bundles, the changed bundles
// downloaded by the group (its callbacks record and check each one), the hot-update configs and
// the bundle manifest.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "boot/GameSettingNative.h"
#include "boot/HotfixConfigure.h"
#include "boot/Main.h"
#include "boot/ServerUrlInfomation.h"
#include "content/download/Downloader.h"
#include "content/res/ResManager.h"
#include "core/util/Exception.h"
#include "core/util/PathController.h"
#include "core/util/SafePath.h"
#include "core/util/WholeFile.h"
#include "core/util/ZADozodi.h"
#include "platform/log/Log.h"

namespace PROGRAM {

namespace {

std::vector<std::string> SplitFields(std::string_view r_line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = r_line.find(',', start);
        fields.emplace_back(r_line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

bool IsBlank(std::string_view r_line) {
    return std::all_of(r_line.begin(), r_line.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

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

bool EqualsIgnoringCase(std::string_view r_a, std::string_view r_b) {
    return r_a.size() == r_b.size() && std::equal(r_a.begin(), r_a.end(), r_b.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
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
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        if (line.empty() || IsBlank(line)) continue;
        std::vector<std::string> fields = SplitFields(line);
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
        m_downloader->Add(url_download() + "/" + name, root + "/" + target.relative.generic_string(), size, md5);
    }
    Advance();
}

core::Task<void> Main::OnUpdateResource() {
    if (!GAME::ServerUrlInfomation::abUpdateEnable() || VORODE::ResManager::RES_EDITOR()) {
        Advance();
        co_return;
    }
    const std::uint64_t total = co_await m_downloader->GetLengthAsync();
    if (total > 0) {
        ShowProcess();
        m_process_value_cur = 0;
        m_isDownloading = true;
    }
    m_rejectedBundles.clear();
    m_downloader->Start();
}

void Main::OnResourceDownloadCompleteBlock(GAME::DownloaderGroup&,
                                           const std::shared_ptr<GAME::DownloaderGroup::Block>& r_block) {
    const std::string root = VORODE::PathController::persistentDataPath();
    const std::string key = ReplaceAll(r_block->savePath(), root + "/");
    const std::string* md5 = std::any_cast<std::string>(&r_block->arg());
    GAME::GameSettingNative& setting = GAME::GameSettingNative::instance();
    // A bundle is installed only when its bytes are the ones the list names; anything else (a
    // damaged transfer, a file swapped on the way, a line without an MD5 text) is removed so it
    // is never opened, and fails the pass.
    std::string actual;
    try {
        const std::vector<std::uint8_t> bytes = core::WholeFile::Read(r_block->savePath());
        actual =
            VORODE::ZADozodi::MD5Encrypt(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (...) {
        actual.clear();
    }
    if (md5 == nullptr || md5->empty() || actual.empty() || !EqualsIgnoringCase(actual, *md5)) {
        platform::log::Error("ab校验失败 : " + key + " , md5 = " + (md5 != nullptr ? *md5 : std::string()) +
                             " , 实际 = " + actual);
        std::error_code error;
        std::filesystem::remove(r_block->savePath(), error);
        setting.abVersions.Remove(key);
        m_rejectedBundles.push_back(key);
        return;
    }
    setting.abVersions.Set(key, *md5);
}

void Main::OnResourceDownloadCompleteAll(GAME::DownloaderGroup&, std::exception_ptr r_exception) {
    if (r_exception) {
        if (m_isTestMode) platform::log::Error("ab下载失败 : " + core::ExceptionMessage(r_exception));
        ShowErrorAndReset(StepError::AB_DOWNLOAD);
        return;
    }
    GAME::GameSettingNative::instance().Save();
    if (!m_rejectedBundles.empty()) {
        // The records now match what is on disk; the removed bundles are listed again next pass.
        ShowErrorAndReset(StepError::AB_DOWNLOAD);
        return;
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
