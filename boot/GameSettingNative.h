#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/json/JsonConvert.h"
#include "core/json/native/Record.h"
#include "core/util/Dictionary.h"

namespace GAME {

// What the boot has installed in the storage root, remembered between runs: the MD5 text of every
// bundle it holds, the keys of the packaged content and content packs it last unpacked, and the
// asset-bundle folder and sub-version it last used. One JSON file in the storage root, loaded on
// first use and rewritten whole by Save(). Callers change the fields on `instance` and save
// themselves. Main thread only.
class GameSettingNative {
public:
    static constexpr std::string_view kFullTypeName = "GAME.GameSettingNative";

    // relative bundle path below the storage root ("/" separators) -> MD5 text of the installed copy
    core::Dictionary<std::string, std::string> abVersions;
    std::string unZipAssetStreamKey;  // the packaged "resources.cfg" whose archive was last unpacked
    std::string abFolder;             // the asset-bundle folder name last fetched
    std::string subver;               // the sub-version whose file was last fetched
    std::string qpVersionKey;         // the packaged "qp.md5" last unpacked
    // file name of each unpacked content pack -> its MD5 text
    core::Dictionary<std::string, std::string> qpVersions;

    // The loaded record; the first access loads it (Load()).
    static GameSettingNative& instance();
    // The storage root + "/recorder.resource.json".
    static std::string PATH();

    // The record in the file; when the file is missing or unreadable (logged "Load data error : "
    // and the reason), a fresh record, saved at once.
    static std::unique_ptr<GameSettingNative> Load();
    // Rewrites the file with the whole record; a failure is logged "Save data error : " and the
    // reason, and the record in memory stays as it is.
    void Save() const;

    // The object's JSON text written to r_path: to a temporary file beside it, then renamed over
    // it, so a crash leaves the old file or the new one. A failure goes to the caller.
    template <class T>
    static void SaveObjectAsJson(const std::string& r_path, const T& r_data) {
        WriteText(r_path, JsonTree::JsonConvert::ToJson(r_data));
    }
    // The file's text read as T; none when it does not convert. A missing or unreadable file goes
    // to the caller.
    template <class T>
    static std::optional<T> LoadObjectFromJson(const std::string& r_path) {
        return JsonTree::JsonConvert::FromJson<T>(ReadText(r_path));
    }

    // Forgets the loaded record, so the next access loads the file again (tests).
    static void ForgetInstance();

    JSON_RECORD(GameSettingNative, "GAME.GameSettingNative", JSON_FIELD(abVersions), JSON_FIELD(unZipAssetStreamKey),
                JSON_FIELD(abFolder), JSON_FIELD(subver), JSON_FIELD(qpVersionKey), JSON_FIELD(qpVersions))

private:
    static void WriteText(const std::string& r_path, const std::string& r_text);
    static std::string ReadText(const std::string& r_path);
};

}  // namespace GAME
