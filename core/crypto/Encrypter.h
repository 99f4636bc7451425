#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace VORODE {

// A byte buffer shared by reference; null is a missing buffer. Callers can tell whether they got
// their own buffer back.
using Bytes = std::shared_ptr<std::vector<std::uint8_t>>;

// The byte encryption the rest of the host uses for bundles, configs and save files (XXTEA, see
// EncrypterInter). Nothing to do means nothing done: null or empty data, or an empty key text,
// gives back the very buffer that was passed in. A key text is UTF-8, cut or zero-padded to 16
// bytes; a missing key text is passed as an empty one. Any thread may call it.
class Encrypter {
public:
    Encrypter() = delete;

    // The ciphertext in a new buffer; the given buffer is never changed.
    static Bytes Encrypt(const Bytes& r_buffer, std::string_view r_key);
    // The plaintext in a new buffer, or null when the stored length is rejected (wrong key or
    // damaged data); the given buffer is never changed.
    static Bytes Decrypt(const Bytes& r_buffer, std::string_view r_key);

    // The same for a buffer the caller hands over: the work happens in its storage, so a large
    // file costs one buffer instead of two. The pass-through cases give the buffer back untouched.
    static std::vector<std::uint8_t> Encrypt(std::vector<std::uint8_t>&& r_buffer, std::string_view r_key);
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::vector<std::uint8_t>&& r_buffer,
                                                            std::string_view r_key);

    // Whether this build deciphers its files: always.
    static bool IsDecrypt() { return true; }
};

}  // namespace VORODE
