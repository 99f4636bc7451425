#include "core/crypto/Encrypter.h"

#include "core/crypto/EncrypterInter.h"
#include "platform/engine/LargeBuffers.h"

namespace VORODE {

Bytes Encrypter::Encrypt(const Bytes& r_buffer, std::string_view r_key) {
    if (!r_buffer || r_buffer->empty() || r_key.empty()) return r_buffer;
    return std::make_shared<std::vector<std::uint8_t>>(
        EncrypterInter::Encrypt(*r_buffer, EncrypterInter::FixKey(r_key)));
}

Bytes Encrypter::Decrypt(const Bytes& r_buffer, std::string_view r_key) {
    if (!r_buffer || r_buffer->empty() || r_key.empty()) return r_buffer;
    // Deciphered into a new buffer, which for a large buffer is one taken back from an earlier
    // use, so that a bundle's open does not fault in fresh pages every time; the first round
    // reads the given buffer, so there is no copy before it.
    Bytes plain = platform::engine::LargeBuffers::Take(r_buffer->size());
    if (!EncrypterInter::DecryptInto(*r_buffer, *plain, EncrypterInter::FixKey(r_key))) return nullptr;
    return plain;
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
