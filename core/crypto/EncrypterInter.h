#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Exception.h"

namespace VORODE {

// XXTEA (the corrected block TEA) over whole byte buffers. The bytes are read as little-endian
// 32-bit words on every machine; enciphering appends one word holding the plaintext length, so
// deciphering can restore the exact length and reject data whose stored length cannot be right.
// There is no integrity check beyond that length word: a wrong key usually gives nullopt and
// otherwise garbage. Holds no state, so any thread may call any operation.
//
// Each copying call holds the input and one output buffer and nothing else: the output is the
// working word array, enciphered in place. The in-place forms work in the caller's own buffer.
class EncrypterInter {
public:
    // The four key words, byte 4i of the key in the lowest bits of word i.
    using Key = std::array<std::uint32_t, 4>;

    EncrypterInter() = delete;

    // The key's first 16 bytes, zero-padded when it is shorter. A text key is its UTF-8 bytes and
    // may be cut inside a character.
    static Key FixKey(std::span<const std::uint8_t> r_key);
    static Key FixKey(std::string_view r_key);

    // 4 * ceil(r_length / 4) + 4 for a non-empty plaintext, 0 for an empty one. Throws
    // std::length_error above 2^31 - 1 bytes: the length word is read back as a signed 32-bit
    // number, so a longer plaintext could never be deciphered again.
    static std::size_t CipherLength(std::size_t r_length);

    // The ciphertext; empty data gives empty data. Longer than CipherLength allows: std::length_error.
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> r_data, const Key& r_key);
    // The plaintext, or nullopt when the stored length does not fit the data. A length that is not
    // a multiple of 4 is zero-padded to whole words first. Empty data gives empty data.
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> r_data, const Key& r_key);

    // The forms with a key or data given as bytes or text. A text is its UTF-8 bytes; an empty
    // key (bytes or text) enciphers with 16 zero bytes. Only Encrypter passes data through.
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> r_data, std::span<const std::uint8_t> r_key);
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> r_data, std::string_view r_key);
    static std::vector<std::uint8_t> Encrypt(std::string_view r_data, std::span<const std::uint8_t> r_key);
    static std::vector<std::uint8_t> Encrypt(std::string_view r_data, std::string_view r_key);
    // The ciphertext as standard Base64 (RFC 4648 alphabet, padded, no line breaks).
    static std::string EncryptToBase64String(std::span<const std::uint8_t> r_data, std::span<const std::uint8_t> r_key);
    static std::string EncryptToBase64String(std::span<const std::uint8_t> r_data, std::string_view r_key);
    static std::string EncryptToBase64String(std::string_view r_data, std::span<const std::uint8_t> r_key);
    static std::string EncryptToBase64String(std::string_view r_data, std::string_view r_key);
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> r_data,
                                                            std::span<const std::uint8_t> r_key);
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> r_data,
                                                            std::string_view r_key);
    // The ciphertext given as Base64; a text that is not Base64 throws core::FormatError.
    static std::optional<std::vector<std::uint8_t>> DecryptBase64String(std::string_view r_data,
                                                                        std::span<const std::uint8_t> r_key);
    static std::optional<std::vector<std::uint8_t>> DecryptBase64String(std::string_view r_data,
                                                                        std::string_view r_key);
    // The plaintext decoded as UTF-8 (bytes that are no UTF-8 become U+FFFD). A rejected stored
    // length throws core::ArgumentNullError, as decoding the missing plaintext would.
    static std::string DecryptToString(std::span<const std::uint8_t> r_data, std::span<const std::uint8_t> r_key);
    static std::string DecryptToString(std::span<const std::uint8_t> r_data, std::string_view r_key);
    static std::string DecryptBase64StringToString(std::string_view r_data, std::span<const std::uint8_t> r_key);
    static std::string DecryptBase64StringToString(std::string_view r_data, std::string_view r_key);

    // The same in the caller's buffer, which grows by at most 7 bytes (reallocating only when its
    // capacity is short). DecryptInPlace answers false and empties the buffer when the stored
    // length is rejected.
    static void EncryptInPlace(std::vector<std::uint8_t>& r_data, const Key& r_key);
    static bool DecryptInPlace(std::vector<std::uint8_t>& r_data, const Key& r_key);
    // The plaintext of r_data in r_out (resized to it; a buffer of r_data's size needs no
    // reallocation), r_data left as it was. The first round reads the ciphertext and writes
    // r_out, so this costs what the in-place form costs, without a copy before it. False and
    // r_out empty when the stored length is rejected.
    static bool DecryptInto(std::span<const std::uint8_t> r_data, std::vector<std::uint8_t>& r_out, const Key& r_key);
};

}  // namespace VORODE
