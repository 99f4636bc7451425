#include "core/crypto/EncrypterInter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "core/util/Base64.h"
#include "platform/text/Utf16.h"

namespace VORODE {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;
// The length word is read back as a signed 32-bit number.
constexpr std::size_t kMaxPlainLength = 0x7FFFFFFF;

// Words live in byte buffers so that the caller's bytes can be worked on where they are; memcpy
// keeps the access free of alignment and aliasing trouble and compiles to one load or store.
inline std::uint32_t LoadWord(const std::uint8_t* r_at) {
    std::uint32_t word;
    std::memcpy(&word, r_at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    return word;
}

inline void StoreWord(std::uint8_t* r_at, std::uint32_t r_word) {
    if constexpr (std::endian::native == std::endian::big) r_word = __builtin_bswap32(r_word);
    std::memcpy(r_at, &r_word, sizeof r_word);
}

// MX of the cipher with the key word k[(p & 3) ^ e] already picked.
inline std::uint32_t Mix(std::uint32_t r_sum, std::uint32_t r_y, std::uint32_t r_z, std::uint32_t r_key) {
    return (((r_z >> 5) ^ (r_y << 2)) + ((r_y >> 3) ^ (r_z << 4))) ^ ((r_sum ^ r_y) + (r_key ^ r_z));
}

std::size_t Rounds(std::size_t r_words) { return 6 + 52 / r_words; }

std::size_t WordCount(std::size_t r_bytes) { return r_bytes / 4 + (r_bytes % 4 != 0 ? 1 : 0); }

// The rounds form one dependency chain through every word (z carries each new word into the next
// step), so the speed comes from keeping that chain short: the words are loaded once and stored
// once per round, the running values stay in registers, and the loop is unrolled by four so each
// step's key word is a register picked once per round instead of an indexed load.
void Encipher(std::uint8_t* r_words, std::size_t r_count, const EncrypterInter::Key& r_key) {
    if (r_count < 2) return;
    const std::size_t n = r_count - 1;
    std::uint8_t* const last = r_words + 4 * n;
    std::size_t rounds = Rounds(r_count);
    std::uint32_t sum = 0;
    std::uint32_t z = LoadWord(last);
    do {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        // k[i] is the key word of every step p with p & 3 == i in this round.
        const std::uint32_t k[4] = {r_key[e], r_key[e ^ 1], r_key[e ^ 2], r_key[e ^ 3]};
        std::uint8_t* at = r_words;
        std::uint32_t x = LoadWord(at);  // v[p] as the previous round left it
        std::uint32_t y;
        std::size_t p = 0;
        for (; p + 4 <= n; p += 4, at += 16) {
            y = LoadWord(at + 4);
            z = x + Mix(sum, y, z, k[0]);
            StoreWord(at, z);
            x = LoadWord(at + 8);
            z = y + Mix(sum, x, z, k[1]);
            StoreWord(at + 4, z);
            y = LoadWord(at + 12);
            z = x + Mix(sum, y, z, k[2]);
            StoreWord(at + 8, z);
            x = LoadWord(at + 16);
            z = y + Mix(sum, x, z, k[3]);
            StoreWord(at + 12, z);
        }
        for (; p < n; ++p, at += 4) {
            y = LoadWord(at + 4);
            z = x + Mix(sum, y, z, k[p & 3]);
            StoreWord(at, z);
            x = y;
        }
        z = x + Mix(sum, LoadWord(r_words), z, k[n & 3]);
        StoreWord(last, z);
    } while (--rounds != 0);
}

// One deciphering round over the n + 1 words. The words as the previous round left them are read
// from r_in and the round's results written to r_out: the same buffer for every round of an
// in-place decipher, the ciphertext itself for the first round of a copying one, so that the copy
// costs no pass of its own (the chain, not the memory, sets the pace). The one word the round
// reads after writing it, v[n] in its last step, comes from r_out.
inline std::uint32_t DecipherRound(const std::uint8_t* r_in, std::uint8_t* r_out, std::size_t r_n, std::uint32_t r_sum,
                                   std::uint32_t r_y, const EncrypterInter::Key& r_key) {
    const std::uint32_t e = (r_sum >> 2) & 3;
    const std::uint32_t k[4] = {r_key[e], r_key[e ^ 1], r_key[e ^ 2], r_key[e ^ 3]};
    const std::uint32_t sum = r_sum;  // a register for the unrolled steps
    std::uint32_t y = r_y;
    std::size_t at = 4 * r_n;               // byte offset of v[p]
    std::uint32_t x = LoadWord(r_in + at);  // v[p] as the previous round left it
    std::uint32_t z;
    std::size_t p = r_n;
    // Steps down to the next p with p & 3 == 3, so that the unrolled steps below see the key
    // words in a fixed order.
    for (; p > 0 && (p & 3) != 3; --p, at -= 4) {
        z = LoadWord(r_in + at - 4);
        y = x - Mix(sum, y, z, k[p & 3]);
        StoreWord(r_out + at, y);
        x = z;
    }
    for (; p >= 7; p -= 4, at -= 16) {
        z = LoadWord(r_in + at - 4);
        y = x - Mix(sum, y, z, k[3]);
        StoreWord(r_out + at, y);
        x = LoadWord(r_in + at - 8);
        y = z - Mix(sum, y, x, k[2]);
        StoreWord(r_out + at - 4, y);
        z = LoadWord(r_in + at - 12);
        y = x - Mix(sum, y, z, k[1]);
        StoreWord(r_out + at - 8, y);
        x = LoadWord(r_in + at - 16);
        y = z - Mix(sum, y, x, k[0]);
        StoreWord(r_out + at - 12, y);
    }
    for (; p > 0; --p, at -= 4) {
        z = LoadWord(r_in + at - 4);
        y = x - Mix(sum, y, z, k[p & 3]);
        StoreWord(r_out + at, y);
        x = z;
    }
    y = x - Mix(sum, y, LoadWord(r_out + 4 * r_n), k[0]);
    StoreWord(r_out, y);
    return y;
}

// Deciphers the r_count words of r_from into r_words (r_from may be r_words itself).
void Decipher(const std::uint8_t* r_from, std::uint8_t* r_words, std::size_t r_count,
              const EncrypterInter::Key& r_key) {
    if (r_count < 2) {
        if (r_count == 1 && r_from != r_words) std::memcpy(r_words, r_from, 4);
        return;
    }
    const std::size_t n = r_count - 1;
    std::size_t rounds = Rounds(r_count);
    std::uint32_t sum = static_cast<std::uint32_t>(rounds) * kDelta;
    std::uint32_t y = DecipherRound(r_from, r_words, n, sum, LoadWord(r_from), r_key);
    sum -= kDelta;
    while (--rounds != 0) {
        y = DecipherRound(r_words, r_words, n, sum, y, r_key);
        sum -= kDelta;
    }
}

// Cuts the r_count deciphered words in r_words to the plaintext length they store, or empties
// them and answers false when that length is rejected: it must fall inside the last data word,
// N - 3 <= m <= N for the N bytes before the length word.
bool CutToStoredLength(std::vector<std::uint8_t>& r_words, std::size_t r_count) {
    const std::size_t dataBytes = 4 * r_count - 4;
    const auto stored = static_cast<std::int32_t>(LoadWord(r_words.data() + dataBytes));
    if (stored < 0 || static_cast<std::size_t>(stored) > dataBytes ||
        static_cast<std::size_t>(stored) + 3 < dataBytes) {
        r_words.clear();
        return false;
    }
    r_words.resize(static_cast<std::size_t>(stored));
    return true;
}

std::span<const std::uint8_t> Utf8(std::string_view r_text) {
    return {reinterpret_cast<const std::uint8_t*>(r_text.data()), r_text.size()};
}

std::vector<std::uint8_t> FromBase64Text(std::string_view r_text) {
    std::optional<std::vector<std::uint8_t>> bytes = core::FromBase64(r_text);
    if (!bytes)
        throw core::FormatError(
            "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
            "characters, or an illegal character among the padding characters.");
    return std::move(*bytes);
}

std::string PlainText(const std::optional<std::vector<std::uint8_t>>& r_plain) {
    if (!r_plain) throw core::ArgumentNullError("bytes");
    const std::string_view raw(reinterpret_cast<const char*>(r_plain->data()), r_plain->size());
    return platform::text::Utf16::ToUtf8(platform::text::Utf16::FromUtf8(raw));
}

}  // namespace

EncrypterInter::Key EncrypterInter::FixKey(std::span<const std::uint8_t> r_key) {
    std::uint8_t bytes[16] = {};
    if (!r_key.empty()) std::memcpy(bytes, r_key.data(), std::min<std::size_t>(r_key.size(), sizeof bytes));
    return {LoadWord(bytes), LoadWord(bytes + 4), LoadWord(bytes + 8), LoadWord(bytes + 12)};
}

EncrypterInter::Key EncrypterInter::FixKey(std::string_view r_key) { return FixKey(Utf8(r_key)); }

std::size_t EncrypterInter::CipherLength(std::size_t r_length) {
    if (r_length == 0) return 0;
    if (r_length > kMaxPlainLength) throw std::length_error("XXTEA plaintext longer than 2147483647 bytes");
    return 4 * WordCount(r_length) + 4;
}

std::vector<std::uint8_t> EncrypterInter::Encrypt(std::span<const std::uint8_t> r_data, const Key& r_key) {
    std::vector<std::uint8_t> words;
    words.reserve(CipherLength(r_data.size()));
    words.assign(r_data.begin(), r_data.end());
    EncryptInPlace(words, r_key);
    return words;
}

std::optional<std::vector<std::uint8_t>> EncrypterInter::Decrypt(std::span<const std::uint8_t> r_data,
                                                                 const Key& r_key) {
    std::vector<std::uint8_t> words;
    words.reserve(4 * WordCount(r_data.size()));
    if (!DecryptInto(r_data, words, r_key)) return std::nullopt;
    return words;
}

void EncrypterInter::EncryptInPlace(std::vector<std::uint8_t>& r_data, const Key& r_key) {
    const std::size_t length = r_data.size();
    if (length == 0) return;
    const std::size_t cipherLength = CipherLength(length);
    r_data.resize(cipherLength);  // zero-fills the last data word's missing bytes
    StoreWord(r_data.data() + cipherLength - 4, static_cast<std::uint32_t>(length));
    Encipher(r_data.data(), cipherLength / 4, r_key);
}

bool EncrypterInter::DecryptInPlace(std::vector<std::uint8_t>& r_data, const Key& r_key) {
    if (r_data.empty()) return true;
    const std::size_t count = WordCount(r_data.size());
    r_data.resize(4 * count);
    Decipher(r_data.data(), r_data.data(), count, r_key);
    return CutToStoredLength(r_data, count);
}

bool EncrypterInter::DecryptInto(std::span<const std::uint8_t> r_data, std::vector<std::uint8_t>& r_out,
                                 const Key& r_key) {
    if (r_data.size() % 4 != 0) {
        // A partial last word is zero-padded first: worked on in place.
        r_out.assign(r_data.begin(), r_data.end());
        return DecryptInPlace(r_out, r_key);
    }
    r_out.resize(r_data.size());
    if (r_data.empty()) return true;
    const std::size_t count = r_data.size() / 4;
    Decipher(r_data.data(), r_out.data(), count, r_key);
    return CutToStoredLength(r_out, count);
}

using ByteSpan = std::span<const std::uint8_t>;
using ByteVector = std::vector<std::uint8_t>;

ByteVector EncrypterInter::Encrypt(ByteSpan r_data, ByteSpan r_key) { return Encrypt(r_data, FixKey(r_key)); }
ByteVector EncrypterInter::Encrypt(ByteSpan r_data, std::string_view r_key) { return Encrypt(r_data, FixKey(r_key)); }
ByteVector EncrypterInter::Encrypt(std::string_view r_data, ByteSpan r_key) { return Encrypt(Utf8(r_data), r_key); }
ByteVector EncrypterInter::Encrypt(std::string_view r_data, std::string_view r_key) {
    return Encrypt(Utf8(r_data), r_key);
}

std::string EncrypterInter::EncryptToBase64String(ByteSpan r_data, ByteSpan r_key) {
    return core::ToBase64(Encrypt(r_data, r_key));
}
std::string EncrypterInter::EncryptToBase64String(ByteSpan r_data, std::string_view r_key) {
    return core::ToBase64(Encrypt(r_data, r_key));
}
std::string EncrypterInter::EncryptToBase64String(std::string_view r_data, ByteSpan r_key) {
    return core::ToBase64(Encrypt(r_data, r_key));
}
std::string EncrypterInter::EncryptToBase64String(std::string_view r_data, std::string_view r_key) {
    return core::ToBase64(Encrypt(r_data, r_key));
}

std::optional<ByteVector> EncrypterInter::Decrypt(ByteSpan r_data, ByteSpan r_key) {
    return Decrypt(r_data, FixKey(r_key));
}
std::optional<ByteVector> EncrypterInter::Decrypt(ByteSpan r_data, std::string_view r_key) {
    return Decrypt(r_data, FixKey(r_key));
}

std::optional<ByteVector> EncrypterInter::DecryptBase64String(std::string_view r_data, ByteSpan r_key) {
    return Decrypt(FromBase64Text(r_data), r_key);
}
std::optional<ByteVector> EncrypterInter::DecryptBase64String(std::string_view r_data, std::string_view r_key) {
    return Decrypt(FromBase64Text(r_data), r_key);
}

std::string EncrypterInter::DecryptToString(ByteSpan r_data, ByteSpan r_key) {
    return PlainText(Decrypt(r_data, r_key));
}
std::string EncrypterInter::DecryptToString(ByteSpan r_data, std::string_view r_key) {
    return PlainText(Decrypt(r_data, r_key));
}

std::string EncrypterInter::DecryptBase64StringToString(std::string_view r_data, ByteSpan r_key) {
    return PlainText(DecryptBase64String(r_data, r_key));
}
std::string EncrypterInter::DecryptBase64StringToString(std::string_view r_data, std::string_view r_key) {
    return PlainText(DecryptBase64String(r_data, r_key));
}

}  // namespace VORODE
