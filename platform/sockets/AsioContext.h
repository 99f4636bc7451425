#pragma once

// Private to platform/sockets: the asio types behind the layer's own ones.

#include <asio.hpp>
#include <cstdint>
#include <system_error>

#include "platform/sockets/IpEndPoint.h"

namespace platform::sockets {

// The io_context that every socket of the process runs on, driven by one I/O thread, and a
// second one with a thread of its own for the send outcomes (they run the callers' code, which
// may take long, and must not hold up the reads of every socket meanwhile). Both threads run
// the start hook first. Made on first use and never destroyed (completions may still be in
// flight while the process ends).
//
// One thread per context, and each context told so: asio then runs a completion on the thread
// that found it ready, instead of waking a second thread to wait in the reactor for every event
// (a wake-up on the way of every read, costlier than the read itself on a busy machine).
class AsioContext {
public:
    static asio::io_context& Shared();
    static asio::io_context& Outcomes();

private:
    AsioContext();
    static AsioContext& Instance();
    asio::io_context m_context{1};
    asio::io_context m_outcomes{1};
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    asio::executor_work_guard<asio::io_context::executor_type> m_outcomeWork;
};

IpAddress FromAsio(const asio::ip::address& r_address);
asio::ip::address ToAsio(const IpAddress& r_address);
IpEndPoint FromAsio(const asio::ip::udp::endpoint& r_endPoint);
template <class EndPoint>
EndPoint ToAsioEndPoint(const IpEndPoint& r_endPoint) {
    return EndPoint(ToAsio(r_endPoint.address), r_endPoint.port);
}

}  // namespace platform::sockets
