#include "boot/services/SecretInter.h"

#include <exception>
#include <mutex>
#include <optional>

#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/calltable/Parameter.h"
#include "core/crypto/Encrypter.h"
#include "core/util/Exception.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

using Bytes = std::shared_ptr<std::vector<std::uint8_t>>;

Bytes Share(std::vector<std::uint8_t> r_bytes) {
    return std::make_shared<std::vector<std::uint8_t>>(std::move(r_bytes));
}

const CallTableRow g_name("GAME.SecretInter", "GetSecretName",
                          [](const core::Value&, auto) { return core::Value(SecretInter::GetSecretName()); });
const CallTableRow g_dll("GAME.SecretInter", "GetSecretDll",
                         [](const core::Value&, auto) { return core::Value(SecretInter::GetSecretDll()); });
// The bytes travel as the call's instance.
const CallTableRow g_byteToString("GAME.SecretInter", "ByteToString", [](const core::Value& r_instance, auto) {
    return core::Value(SecretInter::ByteToString(core::ConvertArgument<core::Bytes>(r_instance)));
});

}  // namespace

std::string SecretInter::BlobKey() { return platform::device::Current().settings().Get("secret_blob_key"); }

std::string SecretInter::ByteToString(const Bytes& r_buffer, std::string_view r_secret) {
    if (!r_buffer) return {};
    if (r_secret.empty()) return std::string(r_buffer->begin(), r_buffer->end());
    Bytes plain = VORODE::Encrypter::Decrypt(r_buffer, r_secret);
    if (!plain) throw core::Exception("The stored value does not decipher with the given key.");
    return std::string(plain->begin(), plain->end());
}

std::string SecretInter::ByteToString(const Bytes& r_buffer) { return ByteToString(r_buffer, GetSecretName()); }

const std::string& SecretInter::GetSecretName() { return Get().m_secret_name; }

std::uint8_t SecretInter::GetSecretDll() { return Get().m_secret_dll; }

namespace {
std::mutex g_lock;
std::optional<SecretInter::Values> g_values;
}  // namespace

void SecretInter::ResetForTesting() {
    std::scoped_lock lock(g_lock);
    g_values.reset();
}

const SecretInter::Values& SecretInter::Get() {
    // Built once, at first use, like a class's static initialisation; read-only afterwards.
    std::scoped_lock lock(g_lock);
    if (g_values) return *g_values;
    g_values = [] {
        Values built;
        try {
            std::shared_ptr<IAutoScripts> holder = InterClassHelperAdaptor::CreateAutoScripts();
            if (!holder) return built;
            struct DisposeHolder {
                IAutoScripts& holder;
                ~DisposeHolder() { holder.Dispose(); }
            } dispose{*holder};
            // The blob key is a setting of the run: a run that lacks it, or has another, is told
            // which setting to mend (and never what any key is).
            // (No stored values, as without the build-values file: no key, nothing to say.)
            std::vector<std::uint8_t> blob = holder->GetValueComN();
            if (!blob.empty()) {
                const std::string key = BlobKey();
                if (key.empty())
                    throw core::Exception(
                        "the setting secret_blob_key is not set, so the content key cannot be deciphered");
                Bytes plain = VORODE::Encrypter::Decrypt(Share(std::move(blob)), key);
                if (!plain)
                    throw core::Exception(
                        "the content key does not decipher with the setting secret_blob_key (not the build's key)");
                built.m_secret_name.assign(plain->begin(), plain->end());
            }
            built.m_secret_dll = holder->GetValueComS();
        } catch (...) {
            platform::log::Error("初始化ComAsset失败 , ex = " + core::ExceptionMessage(std::current_exception()));
            built = Values{};
        }
        return built;
    }();
    return *g_values;
}

}  // namespace GAME
