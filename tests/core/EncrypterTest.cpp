#include "core/crypto/Encrypter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/crypto/EncrypterInter.h"
#include "core/util/Base64.h"
#include "core/util/Exception.h"
#include "tests/support/XxteaReference.h"

namespace {

using VORODE::Bytes;
using VORODE::Encrypter;
using VORODE::EncrypterInter;
using ByteVector = std::vector<std::uint8_t>;
namespace reference = testsupport::xxtea;

ByteVector FromHex(std::string_view r_hex) {
    ByteVector bytes;
    for (std::size_t i = 0; i + 1 < r_hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(r_hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

ByteVector FromText(std::string_view r_text) { return ByteVector(r_text.begin(), r_text.end()); }

Bytes Share(ByteVector r_bytes) { return std::make_shared<ByteVector>(std::move(r_bytes)); }

// Byte i is (7i + 3) mod 256: no run of equal bytes, so a misplaced word shows.
ByteVector Pattern(std::size_t r_length) {
    ByteVector bytes(r_length);
    for (std::size_t i = 0; i < r_length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

ByteVector Random(std::size_t r_length, std::mt19937& r_random) {
    ByteVector bytes(r_length);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(r_random());
    return bytes;
}

// Enciphers chosen words without the framing, to make ciphertexts with any stored length.
ByteVector EncipherRawWords(std::vector<std::uint32_t> r_words, std::string_view r_key) {
    reference::EncryptWords(r_words, reference::KeyWords(r_key));
    return reference::ToBytes(r_words, 4 * r_words.size());
}

// Worked out independently of this code (a separate script rendering the published cipher);
// together they cover 2, 3, 4, 26, 27 and 53 words (32, 23, 19, 8, 7 and 6 rounds), keys shorter
// than, equal to and longer than 16 bytes, and keys cut inside a UTF-8 character.
struct KnownAnswer {
    ByteVector plain;
    std::string key;
    std::string cipherHex;
};

std::vector<KnownAnswer> KnownAnswers() {
    return {
        {FromText("abcde"), "0123456789abcdef", "898bb63981aca71890458f78"},
        {FromText("a"), "k", "2191c93c339a202e"},
        {FromText("abcd"), "0123456789abcdefXYZ", "4f899b071e20367b"},
        {ByteVector(8, 0), "k", "d815a763e349c7b1fd1e9fe6"},
        {FromText("中文"), "密钥", "c94fca87c2937a4889e1a396"},
        {Pattern(7), "k", "9b6db4d275ce00b5db6ee736"},
        {Pattern(3), "密钥密钥密钥密钥", "31659ae8610aeb36"},
        {Pattern(9), "abcdefghijklmno中", "9e9a2ddc010becabf3d943bebfc56f00"},
        {Pattern(100), "0123456789abcdef",
         "7669f738178d43ddc89115c8c05ea8de992e606fe1ab18cc3ddcf992f2b5a95abf5a97e55282500ff58d862898e92044"
         "1759e2bc768eef0dabe100a59b6097a0f98a872907d418f165beeb4d90774a1d6e71491bb31a62c9922c3720d0c3a480"
         "0d47daff7b37ee5d"},
        {Pattern(104), "0123456789abcdef",
         "ffa3f0e0cb808ff1aa74f4e72030ba833f86cb9fdc4d5b90e865871e07f3417d42596bfed8cedb2456a9ebdcc4e49a45"
         "f1da27a029d6ce55a557a85c05d614964c3bf54acb38e0cfa51e9f2117d4854c84dbfb6e4bea668579569cedd73b0d58"
         "c0cef172552a292b6afaa9fd"},
        {Pattern(208), "0123456789abcdef",
         "0fcce3a11d063558e9bfd76530fd58be79647b9ae8ac7c1e40eac36eb2f75c6870f8aa6abfa671cee44f80584b864bc7"
         "633f6eb2406d0bed7f8879edad145930650de2893e874e2905dee91ec905a245b2a51fb0f7ff34b60832acf5ad28b38f"
         "7fc0ac83c727bb02f8f05e4b29968f20fd7d0a5ac681b9b332aeda890c8b92f7439ee4efbed34e35317f6bd116e268b1"
         "510efd144094334e97e5c1f229836fb8c7b209150204bbb1b23716379908c8d4f052d708edf7bb9b1283dcec34cd67b1"
         "a076144fc975872c9753ba6ff779e98f1a3027ed"},
    };
}

TEST(EncrypterTest, KnownAnswersEncipherAndDecipherBothWays) {
    for (const auto& answer : KnownAnswers()) {
        SCOPED_TRACE(answer.cipherHex);
        const ByteVector cipher = FromHex(answer.cipherHex);
        ASSERT_EQ(cipher.size(), 4 * ((answer.plain.size() + 3) / 4) + 4);

        Bytes enciphered = Encrypter::Encrypt(Share(answer.plain), answer.key);
        ASSERT_NE(enciphered, nullptr);
        EXPECT_EQ(*enciphered, cipher);
        Bytes deciphered = Encrypter::Decrypt(Share(cipher), answer.key);
        ASSERT_NE(deciphered, nullptr);
        EXPECT_EQ(*deciphered, answer.plain);

        EXPECT_EQ(Encrypter::Encrypt(ByteVector(answer.plain), answer.key), cipher);
        EXPECT_EQ(Encrypter::Decrypt(ByteVector(cipher), answer.key), answer.plain);
        // The second opinion must hold the same answers, or it proves nothing below.
        EXPECT_EQ(reference::Encrypt(answer.plain, answer.key), cipher);
    }
}

// Every length from 0 to 200 bytes reaches each position of the unrolled loops' entry and exit;
// the larger ones run the six-round case over many blocks.
TEST(EncrypterTest, AgreesWithThePlainRenderingForEveryShapeOfInput) {
    std::mt19937 random(20240611);
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 200; ++length) lengths.push_back(length);
    for (std::size_t length : {1021u, 4096u, 4099u, 65537u}) lengths.push_back(length);
    const std::string keys[] = {"k", "0123456789abcde", "0123456789abcdef", "a key longer than sixteen bytes"};
    for (std::size_t length : lengths) {
        const std::string& key = keys[length % 4];
        SCOPED_TRACE("length " + std::to_string(length) + ", key " + key);
        const ByteVector plain = Random(length, random);
        const ByteVector cipher = EncrypterInter::Encrypt(plain, EncrypterInter::FixKey(key));
        ASSERT_EQ(cipher, reference::Encrypt(plain, key));
        ASSERT_EQ(EncrypterInter::Decrypt(cipher, EncrypterInter::FixKey(key)), plain);
        // Arbitrary bytes as ciphertext: same verdict and the same bytes when accepted.
        const ByteVector noise = Random(length, random);
        const auto expected = reference::Decrypt(noise, key);
        ASSERT_EQ(EncrypterInter::Decrypt(noise, EncrypterInter::FixKey(key)), expected);
        // The in-place form, and the copying one into a buffer left by an earlier, longer use.
        ByteVector inPlace = noise;
        ASSERT_EQ(EncrypterInter::DecryptInPlace(inPlace, EncrypterInter::FixKey(key)), expected.has_value());
        ByteVector into(length + 9, 0xEE);
        ASSERT_EQ(EncrypterInter::DecryptInto(noise, into, EncrypterInter::FixKey(key)), expected.has_value());
        if (expected) {
            ASSERT_EQ(inPlace, *expected);
            ASSERT_EQ(into, *expected);
        }
    }
}

TEST(EncrypterTest, RoundTripsKeepTheExactLengthAndTrailingZeros) {
    std::mt19937 random(7);
    for (std::size_t length : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 1024u * 1024u + 3u}) {
        for (const std::string key : {"k", "0123456789abcdef", "密钥密钥密钥密钥密钥"}) {
            SCOPED_TRACE("length " + std::to_string(length) + ", key " + key);
            ByteVector plain = Random(length, random);
            plain.back() = 0;
            if (length > 1) plain[length - 2] = 0;
            Bytes cipher = Encrypter::Encrypt(Share(plain), key);
            ASSERT_EQ(cipher->size(), 4 * ((length + 3) / 4) + 4);
            Bytes back = Encrypter::Decrypt(cipher, key);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(*back, plain);
        }
    }
}

TEST(EncrypterTest, NothingToDoGivesBackTheSameBuffer) {
    EXPECT_EQ(Encrypter::Encrypt(nullptr, "key"), nullptr);
    EXPECT_EQ(Encrypter::Decrypt(nullptr, "key"), nullptr);
    Bytes empty = Share({});
    EXPECT_EQ(Encrypter::Encrypt(empty, "key"), empty);
    EXPECT_EQ(Encrypter::Decrypt(empty, "key"), empty);
    Bytes data = Share(FromText("abcde"));
    EXPECT_EQ(Encrypter::Encrypt(data, ""), data);
    EXPECT_EQ(Encrypter::Decrypt(data, ""), data);
    EXPECT_EQ(*data, FromText("abcde"));

    ByteVector owned = FromText("abcde");
    const std::uint8_t* storage = owned.data();
    ByteVector passed = Encrypter::Encrypt(std::move(owned), "");
    EXPECT_EQ(passed.data(), storage);
    EXPECT_EQ(passed, FromText("abcde"));
    auto decrypted = Encrypter::Decrypt(std::move(passed), "");
    ASSERT_TRUE(decrypted.has_value());
    EXPECT_EQ(decrypted->data(), storage);
    EXPECT_EQ(Encrypter::Encrypt(ByteVector{}, "key"), ByteVector{});
    EXPECT_EQ(Encrypter::Decrypt(ByteVector{}, "key"), ByteVector{});
}

TEST(EncrypterTest, TheCallersBufferIsNeverChanged) {
    const ByteVector plain = Pattern(13);
    Bytes input = Share(plain);
    Bytes cipher = Encrypter::Encrypt(input, "key");
    EXPECT_NE(cipher, input);
    EXPECT_EQ(*input, plain);
    const ByteVector cipherCopy = *cipher;
    Bytes back = Encrypter::Decrypt(cipher, "key");
    EXPECT_EQ(*cipher, cipherCopy);
    EXPECT_EQ(*back, plain);
    // A rejected buffer is left alone too.
    Bytes damaged = Share(Pattern(16));
    EXPECT_EQ(Encrypter::Decrypt(damaged, "key"), nullptr);
    EXPECT_EQ(*damaged, Pattern(16));
}

TEST(EncrypterTest, KeysAreCutOrZeroPaddedToSixteenBytes) {
    const ByteVector plain = Pattern(11);
    auto cipherWith = [&](std::string_view r_key) { return *Encrypter::Encrypt(Share(plain), r_key); };
    EXPECT_EQ(cipherWith("0123456789abcdefEXTRA"), cipherWith("0123456789abcdef"));
    EXPECT_EQ(cipherWith("0123456789abcdef0"), cipherWith("0123456789abcdef1"));
    EXPECT_EQ(cipherWith("abc"), cipherWith(std::string_view("abc\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)));
    EXPECT_NE(cipherWith("abc"), cipherWith("abd"));
    // "中" is three bytes (e4 b8 ad); only its first byte lands in the key.
    EXPECT_EQ(cipherWith("abcdefghijklmno中"), cipherWith("abcdefghijklmno\xe4"));
    EXPECT_NE(cipherWith("abcdefghijklmno中"), cipherWith("abcdefghijklmno\xe5"));
}

TEST(EncrypterTest, CiphertextLengthFollowsThePlaintext) {
    EXPECT_EQ(EncrypterInter::CipherLength(0), 0u);
    EXPECT_EQ(EncrypterInter::CipherLength(1), 8u);
    EXPECT_EQ(EncrypterInter::CipherLength(4), 8u);
    EXPECT_EQ(EncrypterInter::CipherLength(5), 12u);
    EXPECT_EQ(EncrypterInter::CipherLength(0x7FFFFFFF), 0x80000004u);
    // A longer plaintext's length word would read back negative: refused instead of producing a
    // ciphertext that can never be deciphered.
    EXPECT_THROW(EncrypterInter::CipherLength(0x80000000u), std::length_error);
}

// The stored length must fall inside the last data word (N - 3 <= m <= N for N data bytes) and be
// non-negative as a signed number; the data words are forged around it.
TEST(EncrypterTest, StoredLengthIsAcceptedOnlyInsideTheLastDataWord) {
    struct Case {
        std::uint32_t stored;
        bool accepted;
    };
    const std::uint32_t n = 12;  // three data words
    const Case cases[] = {{n, true},  {n - 3, true},       {n - 4, false},      {n + 1, false},
                          {0, false}, {0xFFFFFFFF, false}, {0x80000000, false}, {0x7FFFFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const ByteVector cipher = EncipherRawWords({0x64636261, 0x68676665, 0x6c6b6a69, c.stored}, "key");
        Bytes plain = Encrypter::Decrypt(Share(cipher), "key");
        if (!c.accepted) {
            EXPECT_EQ(plain, nullptr);
            EXPECT_EQ(Encrypter::Decrypt(ByteVector(cipher), "key"), std::nullopt);
            continue;
        }
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(*plain, FromText(std::string_view("abcdefghijkl", c.stored)));
        EXPECT_EQ(Encrypter::Decrypt(ByteVector(cipher), "key"), *plain);
    }
}

// One word runs no rounds: it is its own stored length, and only 0 (an empty plaintext) fits.
TEST(EncrypterTest, OneWordCiphertextsDecipherOnlyWhenZero) {
    const struct {
        ByteVector cipher;
        bool accepted;
    } cases[] = {{{0}, true},           {{0, 0, 0}, true},  {{0, 0, 0, 0}, true}, {{1}, false},
                 {{0, 0, 0, 1}, false}, {{0xFF, 0}, false}, {{4, 0, 0, 0}, false}};
    for (const auto& c : cases) {
        Bytes plain = Encrypter::Decrypt(Share(c.cipher), "key");
        if (c.accepted) {
            ASSERT_NE(plain, nullptr);
            EXPECT_TRUE(plain->empty());
        } else {
            EXPECT_EQ(plain, nullptr);
        }
    }
}

// Damaged data must come back as null (or, rarely, as wrong bytes of a plausible length), never
// as a crash or a read outside the buffer; the sanitizer builds watch the latter.
TEST(EncrypterTest, DamagedCiphertextIsRejectedWithoutHarm) {
    std::mt19937 random(99);
    const ByteVector plain = Random(1000, random);
    const ByteVector cipher = *Encrypter::Encrypt(Share(plain), "key");
    std::vector<ByteVector> damaged;
    for (std::size_t at : {std::size_t{0}, std::size_t{500}, cipher.size() - 1}) {
        ByteVector flipped = cipher;
        flipped[at] ^= 0x01;
        damaged.push_back(flipped);
    }
    for (std::size_t cut : {1u, 2u, 3u, 4u, 5u, 8u}) damaged.emplace_back(cipher.begin(), cipher.end() - cut);
    ByteVector longer = cipher;
    longer.insert(longer.end(), {0, 0, 0, 0});
    damaged.push_back(longer);
    damaged.push_back(ByteVector(cipher.begin() + 4, cipher.end()));
    int rejected = 0;
    for (const auto& bytes : damaged) {
        Bytes result = Encrypter::Decrypt(Share(bytes), "key");
        if (result == nullptr) {
            ++rejected;
            continue;
        }
        const std::size_t words = (bytes.size() + 3) / 4;
        EXPECT_LE(result->size(), 4 * words - 4);
        EXPECT_GE(result->size() + 3, 4 * words - 4);
    }
    EXPECT_EQ(rejected, static_cast<int>(damaged.size()));
    EXPECT_EQ(Encrypter::Decrypt(Share(cipher), "kez"), nullptr);
}

TEST(EncrypterTest, InPlaceFormsWorkInTheCallersStorage) {
    const ByteVector plain = Pattern(1001);
    const auto key = EncrypterInter::FixKey(std::string_view("in place"));
    ByteVector buffer = plain;
    buffer.reserve(EncrypterInter::CipherLength(plain.size()));
    const std::uint8_t* storage = buffer.data();
    EncrypterInter::EncryptInPlace(buffer, key);
    EXPECT_EQ(buffer.data(), storage);
    EXPECT_EQ(buffer, EncrypterInter::Encrypt(plain, key));
    ASSERT_TRUE(EncrypterInter::DecryptInPlace(buffer, key));
    EXPECT_EQ(buffer.data(), storage);
    EXPECT_EQ(buffer, plain);

    ByteVector rejected = Pattern(32);
    EXPECT_FALSE(EncrypterInter::DecryptInPlace(rejected, key));
    EXPECT_TRUE(rejected.empty());
}

TEST(EncrypterTest, TextAndBase64FormsAgreeWithTheByteForm) {
    const std::string data = "\u4E2D\u6587 text";
    const std::string key = "\u5BC6\u94A5-key";
    const ByteVector dataBytes = FromText(data), keyBytes = FromText(key);
    const ByteVector cipher = EncrypterInter::Encrypt(dataBytes, EncrypterInter::FixKey(keyBytes));
    EXPECT_EQ(cipher, reference::Encrypt(dataBytes, key));
    for (const ByteVector& each :
         {EncrypterInter::Encrypt(dataBytes, keyBytes), EncrypterInter::Encrypt(dataBytes, key),
          EncrypterInter::Encrypt(data, keyBytes), EncrypterInter::Encrypt(data, key)})
        EXPECT_EQ(each, cipher);
    const std::string base64 = core::ToBase64(cipher);
    for (const std::string& each :
         {EncrypterInter::EncryptToBase64String(dataBytes, keyBytes),
          EncrypterInter::EncryptToBase64String(dataBytes, key), EncrypterInter::EncryptToBase64String(data, keyBytes),
          EncrypterInter::EncryptToBase64String(data, key)})
        EXPECT_EQ(each, base64);
    // One plaintext byte gives 8 cipher bytes: Base64 with one padding character, no line breaks.
    const std::string one = EncrypterInter::EncryptToBase64String("a", key);
    EXPECT_EQ(one.size(), 12u);
    EXPECT_EQ(one.back(), '=');

    EXPECT_EQ(EncrypterInter::Decrypt(cipher, keyBytes), dataBytes);
    EXPECT_EQ(EncrypterInter::Decrypt(cipher, key), dataBytes);
    EXPECT_EQ(EncrypterInter::DecryptBase64String(base64, keyBytes), dataBytes);
    EXPECT_EQ(EncrypterInter::DecryptBase64String(base64, key), dataBytes);
    EXPECT_EQ(EncrypterInter::DecryptToString(cipher, keyBytes), data);
    EXPECT_EQ(EncrypterInter::DecryptToString(cipher, key), data);
    EXPECT_EQ(EncrypterInter::DecryptBase64StringToString(base64, keyBytes), data);
    EXPECT_EQ(EncrypterInter::DecryptBase64StringToString(base64, key), data);

    // An empty key is 16 zero bytes here; only Encrypter passes data through.
    EXPECT_EQ(EncrypterInter::Encrypt(data, ""), EncrypterInter::Encrypt(data, ByteVector(16, 0)));
    EXPECT_NE(EncrypterInter::Encrypt(data, ""), dataBytes);
    // Plaintext bytes that are no UTF-8 decode to U+FFFD.
    EXPECT_EQ(EncrypterInter::DecryptToString(EncrypterInter::Encrypt(ByteVector{0x61, 0xFF}, key), key), "a\uFFFD");
}

TEST(EncrypterTest, TextAndBase64FormsRaiseTheirFailures) {
    const std::string cipher = EncrypterInter::EncryptToBase64String("secret", "right");
    EXPECT_EQ(EncrypterInter::DecryptBase64String(cipher, "wrong"), std::nullopt);
    for (const char* bad : {"not base64!", "abc", "QQ===", "QQ=A"}) {
        EXPECT_THROW(EncrypterInter::DecryptBase64String(bad, "k"), core::FormatError) << bad;
        EXPECT_THROW(EncrypterInter::DecryptBase64StringToString(bad, "k"), core::FormatError) << bad;
    }
    try {
        EncrypterInter::DecryptBase64StringToString(cipher, "wrong");
        ADD_FAILURE() << "a rejected plaintext has no text";
    } catch (const core::ArgumentNullError& r_error) {
        EXPECT_EQ(std::string(r_error.what()), "Value cannot be null.\nParameter name: bytes");
        EXPECT_EQ(r_error.TypeName(), "System.ArgumentNullException");
    }
    EXPECT_THROW(EncrypterInter::DecryptToString(FromText("12345"), "k"), core::ArgumentNullError);
}

TEST(EncrypterTest, IsDecryptIsAlwaysTrue) { EXPECT_TRUE(Encrypter::IsDecrypt()); }

}  // namespace
