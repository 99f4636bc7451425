#pragma once

#include <cstdint>

#include "platform/sockets/IpAddress.h"

namespace platform::sockets {

// An address and a port.
struct IpEndPoint {
    IpAddress address;
    std::uint16_t port = 0;

    friend bool operator==(const IpEndPoint&, const IpEndPoint&) = default;
};

}  // namespace platform::sockets
