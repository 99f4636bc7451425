#include "core/util/Base64.h"

#include <array>

namespace core {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string ToBase64(const std::vector<std::uint8_t>& r_bytes) {
    std::string text;
    text.reserve((r_bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= r_bytes.size(); i += 3) {
        std::uint32_t n = (r_bytes[i] << 16) | (r_bytes[i + 1] << 8) | r_bytes[i + 2];
        text += kAlphabet[n >> 18];
        text += kAlphabet[(n >> 12) & 63];
        text += kAlphabet[(n >> 6) & 63];
        text += kAlphabet[n & 63];
    }
    std::size_t rest = r_bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = r_bytes[i] << 16;
        if (rest == 2) n |= r_bytes[i + 1] << 8;
        text += kAlphabet[n >> 18];
        text += kAlphabet[(n >> 12) & 63];
        text += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view r_text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(r_text.size() / 4 * 3);
    std::uint32_t accumulator = 0;
    int bits = 0, padding = 0, symbols = 0;
    for (char c : r_text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        if (padding > 0) return std::nullopt;  // data after padding
        std::int8_t value = kDecode[static_cast<unsigned char>(c)];
        if (value < 0) return std::nullopt;
        ++symbols;
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(accumulator >> bits));
        }
    }
    if (symbols % 4 != 0 || padding > 2) return std::nullopt;
    return bytes;
}

}  // namespace core
