#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/json/JsonConvert.h"
#include "core/util/Dictionary.h"

namespace testsupport {

// A record of the boot pipeline's update-state shape (a map of bundle paths to MD5 texts, keys
// and folder texts, another map), plus a number and two lists, for JSON tests and benchmarks.
struct UpdateStateSample {
    core::Dictionary<std::string, std::string> abVersions;
    std::string unZipAssetStreamKey;
    std::string abFolder;
    std::string subver;
    std::string qpVersionKey;
    core::Dictionary<std::string, std::string> qpVersions;
    int m_version = 0;
    std::vector<std::string> m_names;
    std::vector<int> m_sizes;
    JSON_RECORD(UpdateStateSample, "GAME.GameSettingNative", JSON_FIELD(abVersions), JSON_FIELD(unZipAssetStreamKey),
                JSON_FIELD(abFolder), JSON_FIELD(subver), JSON_FIELD(qpVersionKey), JSON_FIELD(qpVersions),
                JSON_FIELD(m_version), JSON_FIELD(m_names), JSON_FIELD(m_sizes))
};

// A fixed 32-digit upper-case hexadecimal text per seed, shaped like an MD5 text.
inline std::string Md5Text(std::uint64_t r_seed) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(32, '0');
    std::uint64_t state = r_seed * 0x9E3779B97F4A7C15ull + 1;
    for (char& c : text) {
        state ^= state >> 33;
        state *= 0xFF51AFD7ED558CCDull;
        c = kHex[state & 15];
    }
    return text;
}

}  // namespace testsupport
