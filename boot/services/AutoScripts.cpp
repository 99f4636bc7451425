#include "boot/services/AutoScripts.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/calltable/ClassRegistrar.h"
#include "core/crypto/Encrypter.h"
#include "core/util/AtomicFile.h"
#include "core/util/Base64.h"
#include "platform/device/Device.h"

namespace GAME {
namespace {

const core::HostClass& g_class =
    core::ClassRegistrar<AutoScripts>("GAME.AutoScripts").Constructor().Implements<IAutoScripts>().Register();

std::vector<std::uint8_t> Blob(const platform::device::Settings& r_values, std::string_view r_key) {
    auto text = r_values.Find(r_key);
    if (!text) return {};
    auto bytes = core::FromBase64(*text);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> Enciphered(std::string_view r_text, std::string_view r_key) {
    return VORODE::Encrypter::Encrypt(std::vector<std::uint8_t>(r_text.begin(), r_text.end()), r_key);
}

}  // namespace

std::string AutoScripts::FilePath() {
    const auto& settings = platform::device::Current().settings();
    return settings.Get("build_values", settings.Get("data_root") + "/build_values.ini");
}

AutoScripts::AutoScripts() {
    (void)g_class;
    platform::device::Settings values;
    if (!values.MergeFile(FilePath())) return;
    m_comN = Blob(values, "ComN");
    m_gaid = Blob(values, "GAID");
    m_leid = Blob(values, "LEID");
    m_bytes = Blob(values, "Bytes");
    int mask = values.GetInt("ComS", 0);
    m_comS = (mask >= 0 && mask <= 255) ? static_cast<std::uint8_t>(mask) : 0;
    m_testMode = values.GetBool("IsTestMode", false);
}

bool AutoScripts::WriteFile(const std::string& r_path, const PlainValues& r_values, std::string_view r_blobKey) {
    std::string text;
    text += "ComN = " + core::ToBase64(Enciphered(r_values.contentKey, r_blobKey)) + "\n";
    text += "ComS = " + std::to_string(r_values.mask) + "\n";
    text += "GAID = " + core::ToBase64(Enciphered(r_values.googleClientId, r_values.contentKey)) + "\n";
    text += "LEID = " + core::ToBase64(Enciphered(r_values.lineChannelId, r_values.contentKey)) + "\n";
    text += "Bytes = " + core::ToBase64(Enciphered(r_values.configurationJson, r_values.contentKey)) + "\n";
    text += std::string("IsTestMode = ") + (r_values.testMode ? "true" : "false") + "\n";
    return core::WriteFileAtomically(r_path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace GAME
