#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/calltable/IAutoScripts.h"
#include "core/lifecycle/Disposable.h"

namespace GAME {

// The build's stored values. A shipped build generates this class with its blobs compiled in; this
// host reads the same blobs, enciphered exactly as a build stores them, from the build-values file
// named by the "build_values" setting (default <data root>/build_values.ini), so that no value
// stands in the program. Lines of the file:
//   ComN = <base64>     the content key, enciphered with the blob key
//   ComS = <0..255>     the assembly mask, plain
//   GAID = <base64>     LEID = <base64>     Bytes = <base64>
//   IsTestMode = true|false
// A missing file or line gives empty blobs, mask 0 and no test mode. Found by name
// ("GAME.AutoScripts"); the holder of an instance disposes it after one read.
class AutoScripts final : public RURIZODEVU::Disposable, public IAutoScripts {
public:
    AutoScripts();

    std::vector<std::uint8_t> GetValueComN() override { return m_comN; }
    std::uint8_t GetValueComS() override { return m_comS; }
    std::vector<std::uint8_t> GetGAID() override { return m_gaid; }
    std::vector<std::uint8_t> GetLEID() override { return m_leid; }
    std::vector<std::uint8_t> GetBytes() override { return m_bytes; }
    bool IsTestMode() override { return m_testMode; }
    void Dispose() override { RURIZODEVU::Disposable::Dispose(); }

    // Writes a build-values file from plain values the way a build's tooling would: the content
    // key enciphered with the blob key, the other texts with the content key. For tests and
    // packaging; returns false when the file can't be written.
    struct PlainValues {
        std::string contentKey;
        std::uint8_t mask = 0;
        std::string googleClientId;
        std::string lineChannelId;
        std::string configurationJson;
        bool testMode = false;
    };
    static bool WriteFile(const std::string& r_path, const PlainValues& r_values, std::string_view r_blobKey);

    // The file this run reads.
    static std::string FilePath();

private:
    std::vector<std::uint8_t> m_comN, m_gaid, m_leid, m_bytes;
    std::uint8_t m_comS = 0;
    bool m_testMode = false;
};

}  // namespace GAME
