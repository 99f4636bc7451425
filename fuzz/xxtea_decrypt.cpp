// Deciphers arbitrary bytes with arbitrary keys, and round-trips them as plaintext. Input layout:
// one byte giving the key length (modulo 33, so keys shorter and longer than 16 bytes both occur),
// the key text, then the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/crypto/Encrypter.h"
#include "core/crypto/EncrypterInter.h"

namespace {

using VORODE::Bytes;
using VORODE::Encrypter;
using VORODE::EncrypterInter;
using ByteVector = std::vector<std::uint8_t>;

void Check(bool r_holds) {
    if (!r_holds) __builtin_trap();
}

void CheckDecipher(const ByteVector& r_data, std::string_view r_key) {
    const Bytes input = std::make_shared<ByteVector>(r_data);
    const Bytes plain = Encrypter::Decrypt(input, r_key);
    Check(*input == r_data);
    if (r_key.empty() || r_data.empty()) {
        Check(plain == input);
        return;
    }
    const auto consumed = Encrypter::Decrypt(ByteVector(r_data), r_key);
    Check((plain == nullptr) == !consumed.has_value());
    if (plain == nullptr) return;
    Check(*consumed == *plain);

    // An accepted plaintext ends inside the last data word.
    const std::size_t dataBytes = 4 * ((r_data.size() + 3) / 4) - 4;
    Check(plain->size() <= dataBytes && plain->size() + 3 >= dataBytes);
    // Enciphering it again gives the very ciphertext back when that was whole words with no
    // padding bytes behind the plaintext: the cipher is a permutation of the words.
    if (!plain->empty() && r_data.size() % 4 == 0 && plain->size() == dataBytes) {
        Check(*Encrypter::Encrypt(plain, r_key) == r_data);
    }
}

void CheckRoundTrip(const ByteVector& r_data, std::string_view r_key) {
    const Bytes input = std::make_shared<ByteVector>(r_data);
    const Bytes cipher = Encrypter::Encrypt(input, r_key);
    Check(*input == r_data);
    if (r_key.empty() || r_data.empty()) {
        Check(cipher == input);
        return;
    }
    Check(cipher->size() == EncrypterInter::CipherLength(r_data.size()));
    Check(Encrypter::Encrypt(ByteVector(r_data), r_key) == *cipher);
    const Bytes back = Encrypter::Decrypt(cipher, r_key);
    Check(back != nullptr && *back == r_data);
    const auto consumed = Encrypter::Decrypt(ByteVector(*cipher), r_key);
    Check(consumed.has_value() && *consumed == r_data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* r_data, std::size_t r_size) {
    if (r_size == 0) return 0;
    const std::size_t keyLength = std::min<std::size_t>(r_data[0] % 33, r_size - 1);
    const std::string_view key(reinterpret_cast<const char*>(r_data + 1), keyLength);
    const ByteVector data(r_data + 1 + keyLength, r_data + r_size);
    CheckDecipher(data, key);
    CheckRoundTrip(data, key);
    return 0;
}
