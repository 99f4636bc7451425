/*
 * Builds address values from raw bytes and leaves parsing and formatting to asio, converting at
 * the edges so that callers see no asio type.
 */
#include "platform/sockets/IpAddress.h"

#include <algorithm>

#include "platform/sockets/AsioContext.h"

namespace platform::sockets {

// The twelve unused bytes stay zero, so the defaulted comparison finds two equal IPv4 addresses
// equal.
IpAddress IpAddress::V4(std::array<std::uint8_t, 4> r_bytes) {
    IpAddress address;
    std::copy(r_bytes.begin(), r_bytes.end(), address.m_bytes.begin());
    return address;
}

IpAddress IpAddress::V6(std::array<std::uint8_t, 16> r_bytes, std::uint32_t r_scopeId) {
    IpAddress address;
    address.m_v6 = true;
    address.m_bytes = r_bytes;
    address.m_scopeId = r_scopeId;
    return address;
}

IpAddress IpAddress::Loopback(bool r_v6) {
    if (!r_v6) return V4({127, 0, 0, 1});
    std::array<std::uint8_t, 16> bytes{};
    // Fifteen zero bytes and a final 1 make ::1.
    bytes[15] = 1;
    return V6(bytes);
}

std::optional<IpAddress> IpAddress::Parse(std::string_view r_text) {
    std::error_code error;
    const asio::ip::address parsed = asio::ip::make_address(std::string(r_text), error);
    if (error) return std::nullopt;
    return FromAsio(parsed);
}

std::string IpAddress::ToString() const { return ToAsio(*this).to_string(); }

}  // namespace platform::sockets
