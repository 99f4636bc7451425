#include "core/crypto/Encrypter.h"

#include "core/crypto/EncrypterInter.h"

namespace VORODE {

Bytes Encrypter::Encrypt(const Bytes& r_buffer, std::string_view r_key) {
    if (!r_buffer || r_buffer->empty() || r_key.empty()) return r_buffer;
    return std::make_shared<std::vector<std::uint8_t>>(
        EncrypterInter::Encrypt(*r_buffer, EncrypterInter::FixKey(r_key)));
}

Bytes Encrypter::Decrypt(const Bytes& r_buffer, std::string_view r_key) {
    if (!r_buffer || r_buffer->empty() || r_key.empty()) return r_buffer;
    auto plain = EncrypterInter::Decrypt(*r_buffer, EncrypterInter::FixKey(r_key));
    if (!plain) return nullptr;
    return std::make_shared<std::vector<std::uint8_t>>(std::move(*plain));
}

std::vector<std::uint8_t> Encrypter::Encrypt(std::vector<std::uint8_t>&& r_buffer, std::string_view r_key) {
    if (!r_key.empty()) EncrypterInter::EncryptInPlace(r_buffer, EncrypterInter::FixKey(r_key));
    return std::move(r_buffer);
}

std::optional<std::vector<std::uint8_t>> Encrypter::Decrypt(std::vector<std::uint8_t>&& r_buffer,
                                                            std::string_view r_key) {
    if (!r_key.empty() && !EncrypterInter::DecryptInPlace(r_buffer, EncrypterInter::FixKey(r_key))) {
        return std::nullopt;
    }
    return std::move(r_buffer);
}

}  // namespace VORODE
