/*
 * Copies bytes to text and back unchanged, without checking that they are valid UTF-8, and lists
 * bytes in decimal.
 */
#include "net/SocketText.h"

#include <charconv>
#include <memory>
#include <vector>

namespace VORODE::SOCKET {

std::string SocketText::BytesToString(const core::Bytes& r_data) {
    if (!r_data) return {};
    return std::string(r_data->begin(), r_data->end());
}

core::Bytes SocketText::StringToBytes(std::string_view r_str) {
    // An empty, non-null array therefore comes back as null after a round trip through text.
    if (r_str.empty()) return nullptr;
    return std::make_shared<std::vector<std::uint8_t>>(r_str.begin(), r_str.end());
}

std::string SocketText::BytesToDotted(const core::Bytes& r_byteArray) {
    if (!r_byteArray) return {};
    return BytesToDotted(std::span<const std::uint8_t>(*r_byteArray));
}

std::string SocketText::BytesToDotted(std::span<const std::uint8_t> r_bytes) {
    std::string text;
    // A byte takes at most three digits and a comma, as in "255,", so the appends never outgrow
    // this.
    text.reserve(r_bytes.size() * 4);
    char digits[4];
    for (std::uint8_t byte : r_bytes) {
        const auto end = std::to_chars(digits, digits + sizeof(digits), byte).ptr;
        text.append(digits, end);
        text.push_back(',');
    }
    return text;
}

}  // namespace VORODE::SOCKET
