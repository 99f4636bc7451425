#pragma once

// A deliberately plain rendering of XXTEA with a trailing length word, written straight from the
// published description of the cipher: byte-to-word and word-to-byte copies one byte at a time,
// the key word looked up per step, no unrolling. Tests use it as the second opinion on the
// production cipher, and the benchmark as its baseline. Keep it obviously correct, not fast.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace testsupport::xxtea {

inline std::vector<std::uint32_t> ToWords(const std::vector<std::uint8_t>& r_data, bool r_includeLength) {
    std::size_t count = (r_data.size() + 3) / 4;
    std::vector<std::uint32_t> words(r_includeLength ? count + 1 : count, 0);
    for (std::size_t i = 0; i < r_data.size(); ++i) {
        words[i / 4] |= static_cast<std::uint32_t>(r_data[i]) << (8 * (i % 4));
    }
    if (r_includeLength) words[count] = static_cast<std::uint32_t>(r_data.size());
    return words;
}

inline std::vector<std::uint8_t> ToBytes(const std::vector<std::uint32_t>& r_words, std::size_t r_length) {
    std::vector<std::uint8_t> bytes(r_length);
    for (std::size_t i = 0; i < r_length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(r_words[i / 4] >> (8 * (i % 4)));
    }
    return bytes;
}

inline std::vector<std::uint32_t> KeyWords(std::string_view r_key) {
    std::vector<std::uint8_t> bytes(16, 0);
    for (std::size_t i = 0; i < r_key.size() && i < 16; ++i) bytes[i] = static_cast<std::uint8_t>(r_key[i]);
    return ToWords(bytes, false);
}

inline std::uint32_t MX(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e,
                        const std::vector<std::uint32_t>& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

constexpr std::uint32_t kDelta = 0x9E3779B9u;

inline void EncryptWords(std::vector<std::uint32_t>& v, const std::vector<std::uint32_t>& k) {
    std::size_t count = v.size();
    if (count < 2) return;
    std::size_t n = count - 1;
    std::size_t q = 6 + 52 / count;
    std::uint32_t sum = 0;
    std::uint32_t z = v[n];
    std::uint32_t y;
    while (q-- > 0) {
        sum += kDelta;
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t p;
        for (p = 0; p < n; p++) {
            y = v[p + 1];
            z = v[p] += MX(sum, y, z, p, e, k);
        }
        y = v[0];
        z = v[n] += MX(sum, y, z, p, e, k);
    }
}

inline void DecryptWords(std::vector<std::uint32_t>& v, const std::vector<std::uint32_t>& k) {
    std::size_t count = v.size();
    if (count < 2) return;
    std::size_t n = count - 1;
    std::size_t q = 6 + 52 / count;
    std::uint32_t sum = static_cast<std::uint32_t>(q * kDelta);
    std::uint32_t y = v[0];
    std::uint32_t z;
    while (sum != 0) {
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t p;
        for (p = n; p > 0; p--) {
            z = v[p - 1];
            y = v[p] -= MX(sum, y, z, p, e, k);
        }
        z = v[n];
        y = v[0] -= MX(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

// Empty data gives empty data, as in the production cipher; the empty-key pass-through is the
// facade's business and not modelled here.
inline std::vector<std::uint8_t> Encrypt(const std::vector<std::uint8_t>& r_data, std::string_view r_key) {
    if (r_data.empty()) return r_data;
    std::vector<std::uint32_t> v = ToWords(r_data, true);
    EncryptWords(v, KeyWords(r_key));
    return ToBytes(v, 4 * v.size());
}

inline std::optional<std::vector<std::uint8_t>> Decrypt(const std::vector<std::uint8_t>& r_data,
                                                        std::string_view r_key) {
    if (r_data.empty()) return r_data;
    std::vector<std::uint32_t> v = ToWords(r_data, false);
    DecryptWords(v, KeyWords(r_key));
    std::int64_t n = 4 * static_cast<std::int64_t>(v.size()) - 4;
    std::int64_t m = static_cast<std::int32_t>(v.back());
    if (m < 0 || m < n - 3 || m > n) return std::nullopt;
    return ToBytes(v, static_cast<std::size_t>(m));
}

}  // namespace testsupport::xxtea
