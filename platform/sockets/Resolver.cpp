/*
 * Looks host names up through getaddrinfo and lets a replacement be installed in its place. An
 * atomic pointer names the replacement, and null stands for the built-in resolver, so callers of
 * Current get a usable object in either case.
 */
#include "platform/sockets/Resolver.h"

#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <string>

#include "platform/sockets/AsioContext.h"

namespace platform::sockets {
namespace {

class SystemResolver final : public Resolver {
public:
    std::vector<IpAddress> Resolve(std::string_view r_hostName) override {
        std::vector<IpAddress> addresses;
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
        addrinfo* list = nullptr;
        // getaddrinfo needs a terminated string, which a string_view does not promise, hence the
        // copy. A failed lookup allocates no list, so there is nothing to free.
        if (getaddrinfo(std::string(r_hostName).c_str(), nullptr, &hints, &list) != 0) return addresses;
        for (addrinfo* entry = list; entry; entry = entry->ai_next) {
            if (entry->ai_family == AF_INET) {
                const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
                addresses.push_back(FromAsio(asio::ip::address_v4(ntohl(in->sin_addr.s_addr))));
            } else if (entry->ai_family == AF_INET6) {
                const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
                asio::ip::address_v6::bytes_type bytes;
                // IPv6 bytes are copied in network order, as asio expects them, so no swap is
                // needed.
                std::copy(in6->sin6_addr.s6_addr, in6->sin6_addr.s6_addr + 16, bytes.begin());
                addresses.push_back(FromAsio(asio::ip::address_v6(bytes, in6->sin6_scope_id)));
            }
        }
        freeaddrinfo(list);
        return addresses;
    }
};

SystemResolver g_system;
constinit std::atomic<Resolver*> g_current{nullptr};

}  // namespace

Resolver& Resolver::Current() {
    Resolver* installed = g_current.load(std::memory_order_acquire);
    return installed ? *installed : g_system;
}

Resolver* Resolver::SetCurrent(Resolver* r_resolver) { return g_current.exchange(r_resolver); }

}  // namespace platform::sockets
