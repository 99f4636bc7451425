#pragma once

// Private to platform/sockets: the asio types behind the layer's own ones.

#include <asio.hpp>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sockets/IpEndPoint.h"

namespace platform::sockets {

// The io_context that every socket of the process runs on, driven by a few I/O threads that
// run the start hook first. Made on first use and never destroyed (completions may still be in
// flight while the process ends).
class AsioContext {
public:
    static asio::io_context& Shared();

private:
    AsioContext();
    asio::io_context m_context;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::vector<std::thread> m_threads;
};

IpAddress FromAsio(const asio::ip::address& r_address);
asio::ip::address ToAsio(const IpAddress& r_address);
IpEndPoint FromAsio(const asio::ip::udp::endpoint& r_endPoint);
template <class EndPoint>
EndPoint ToAsioEndPoint(const IpEndPoint& r_endPoint) {
    return EndPoint(ToAsio(r_endPoint.address), r_endPoint.port);
}

}  // namespace platform::sockets
