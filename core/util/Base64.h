#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Standard Base64 (RFC 4648, '+' and '/', '=' padding), as .NET's Convert reads and writes it.
std::string ToBase64(const std::vector<std::uint8_t>& r_bytes);
// Whitespace is skipped; anything else out of the alphabet, or a bad length, gives nothing.
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view r_text);

}  // namespace core
