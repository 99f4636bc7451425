#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sockets {

// A numeric IPv4 or IPv6 address (the IPv6 scope id included), independent of any socket library.
class IpAddress {
public:
    IpAddress() = default;
    static IpAddress V4(std::array<std::uint8_t, 4> r_bytes);
    static IpAddress V6(std::array<std::uint8_t, 16> r_bytes, std::uint32_t r_scopeId = 0);
    static IpAddress Loopback(bool r_v6 = false);

    // A numeric text ("127.0.0.1", "::1", "fe80::1%2"); nothing for anything else, host names
    // included.
    static std::optional<IpAddress> Parse(std::string_view r_text);

    bool IsV6() const { return m_v6; }
    const std::array<std::uint8_t, 16>& Bytes() const { return m_bytes; }  // the first 4 for IPv4
    std::uint32_t ScopeId() const { return m_scopeId; }
    // The usual text form ("127.0.0.1", "::1").
    std::string ToString() const;

    friend bool operator==(const IpAddress&, const IpAddress&) = default;

private:
    bool m_v6 = false;
    std::array<std::uint8_t, 16> m_bytes{};
    std::uint32_t m_scopeId = 0;
};

}  // namespace platform::sockets
