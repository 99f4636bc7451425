#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/native/Record.h"
#include "core/lifecycle/Singleton.h"

namespace GAME {

// The build configuration: where the seed lies, its key, the content and app versions, the server
// folder and prefix, whether to load the update assembly's symbols. The build stores its JSON text
// enciphered among its stored values; the first read of `instance` deciphers and reads it once,
// through the call table ("GAME.NativeConfig" / "GetValue"). Read-only after creation, so reads
// from any thread see fixed values. The text carries the seed key: it never reaches a log line.
class NativeConfig final : public RURIZODEVU::Singleton<NativeConfig> {
public:
    static constexpr std::string_view kFullTypeName = "GAME.NativeConfig";
    static constexpr std::string_view kTableKey = "GAME.NativeConfig";

    // The record, as the build tooling writes it. The defaults are those of a record made with no
    // JSON.
    struct Data {
        std::string m_seedUrl;
        std::string m_seedName;
        std::string m_secret;  // the seed key
        std::string m_scheme;
        std::int32_t m_version_android = 0;
        std::string m_apkVersion_android;
        std::int32_t m_apkBuildNumber_android = 0;
        std::string m_versionType;
        bool m_usePdb = true;
        std::string m_assetbundleFolder;
        std::string m_prefix;

        JSON_RECORD(Data, "GAME.NativeConfig+Data", JSON_FIELD(m_seedUrl), JSON_FIELD(m_seedName), JSON_FIELD(m_secret),
                    JSON_FIELD(m_scheme), JSON_FIELD(m_version_android), JSON_FIELD(m_apkVersion_android),
                    JSON_FIELD(m_apkBuildNumber_android), JSON_FIELD(m_versionType), JSON_FIELD(m_usePdb),
                    JSON_FIELD(m_assetbundleFolder), JSON_FIELD(m_prefix))
    };

    // Asks the call table for "GAME.NativeConfig" / "IsTestMode": true only when the table answers
    // with the boolean true. Asked anew on every call; reads no state, so any thread may ask.
    static bool IsTestMode();

    // The lower-cased version-type word followed by the number the prefix's ASCII digits spell
    // (1 when there are none or they don't fit a 32-bit integer).
    static std::string VersionTypeOf(std::string_view r_versionTypeWord, std::string_view r_prefix);

    // The record read at creation, or a record with the defaults when nothing was read.
    const Data& data() const { return m_data; }
    bool loaded() const { return m_loaded; }
    const std::string& versionType() const { return m_versionType; }

    const std::string& seedUrl() const { return m_data.m_seedUrl; }
    const std::string& seedName() const { return m_data.m_seedName; }
    const std::string& secret() const { return m_data.m_secret; }  // host code only
    const std::string& scheme() const { return m_data.m_scheme; }
    std::int32_t version() const { return m_data.m_version_android; }
    const std::string& apkVersion() const { return m_data.m_apkVersion_android; }
    std::int32_t apkBuildNumber() const { return m_data.m_apkBuildNumber_android; }
    bool usePdb() const { return m_data.m_usePdb; }
    const std::string& assetbundleFolder() const { return m_data.m_assetbundleFolder; }
    const std::string& prefix() const { return m_data.m_prefix; }

    // Sets the version type of a record made without configuration (tests of its readers).
    void SetVersionTypeForTesting(std::string r_versionType) { m_versionType = std::move(r_versionType); }

protected:
    void OnInit() override;

private:
    Data m_data;
    bool m_loaded = false;
    std::string m_versionType;
};

}  // namespace GAME
