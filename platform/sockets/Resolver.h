#pragma once

#include <string_view>
#include <vector>

#include "platform/sockets/IpAddress.h"

namespace platform::sockets {

// Blocking host-name lookup. The system's resolver serves unless a test installs its own.
class Resolver {
public:
    virtual ~Resolver() = default;
    // Every address the name has, in the order the resolver gives them; empty when the name is
    // unknown or the lookup failed. May be called from any thread.
    virtual std::vector<IpAddress> Resolve(std::string_view r_hostName) = 0;

    // The installed resolver (the system's by default).
    static Resolver& Current();
    // Installs r_resolver (nullptr: the system's) and returns the previous one, null when that was
    // the system's. The caller keeps r_resolver alive while it is installed.
    static Resolver* SetCurrent(Resolver* r_resolver);
};

}  // namespace platform::sockets
