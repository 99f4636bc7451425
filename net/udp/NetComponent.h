#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/calltable/Value.h"
#include "net/HandlerGate.h"
#include "net/SocketEvent.h"
#include "platform/sockets/IpEndPoint.h"

namespace platform::sockets {
class DatagramSocket;
}

namespace VORODE::SOCKET::UDP {

// The worker under a UDP socket: the connect step (on a pool thread) resolves the address, opens
// the socket, fixes the remote endpoint and starts receiving; sends are blocking, one datagram
// each, on the caller's thread.
//
// m_lockConnect guards the socket and the endpoint. The connect step holds it while it opens the
// socket and again while it starts receiving, DisConnect throughout; SendBuffer and the receive
// completion hold it while they take the two. No event is raised under it. Receiving starts after
// the connect outcome was raised, so the outcome is queued before any datagram. Only datagrams from the endpoint are
// delivered: anything else that reaches the socket is dropped and receiving goes on.
class NetComponent : public std::enable_shared_from_this<NetComponent> {
public:
    static constexpr std::int32_t MAX_SIZE = 65500;
    static constexpr std::string_view kFullTypeName = "VORODE.SOCKET.UDP.NetComponent";

    struct ConnectInfo {
        std::string url;
        std::int32_t port = 0;
    };

    NetComponent() = default;
    ~NetComponent();
    NetComponent(const NetComponent&) = delete;
    NetComponent& operator=(const NetComponent&) = delete;

    bool log() const { return m_log.load(std::memory_order_relaxed); }
    void SetLog(bool r_log) { m_log.store(r_log, std::memory_order_relaxed); }

    // None for success, else the failure with its message.
    SocketEvent<const std::exception_ptr&> onConnectCallback;
    SocketEvent<const core::Bytes&> onReceiveCallback;

    // Queues the connect step on the thread pool and returns.
    void ConnectAsync(std::string_view r_url, std::int32_t r_port);
    // One datagram to the endpoint, blocking; true when more than 0 bytes went out.
    bool SendBuffer(const core::Bytes& r_buffer);
    void DisConnect();
    bool connected() const;
    // For the owner's destructor: closes the socket without a line, and waits for the connect
    // step and completions running on other threads; later ones do nothing.
    void Abandon();

private:
    struct ReceiveLoop;

    void OnConnectAsync(const ConnectInfo& r_arg);
    // What the connect step opened: the failure, or (for a new socket) its receive loop and the
    // line to log; all empty when a socket was there already.
    struct Opened {
        std::exception_ptr failure;
        std::shared_ptr<ReceiveLoop> loop;
        std::string line;
    };
    // Under m_lockConnect.
    Opened OpenSocket(const ConnectInfo& r_arg);
    void StartReceive(const std::shared_ptr<ReceiveLoop>& r_loop);
    void OnReceiveCompleted(const std::shared_ptr<ReceiveLoop>& r_loop, std::int32_t r_error, std::size_t r_bytes,
                            bool r_truncated, const platform::sockets::IpEndPoint& r_sender);
    void ReceiveLine(std::string_view r_text) const;

    HandlerGate m_gate;  // the connect step and completions run inside it
    std::atomic<bool> m_log{false};
    mutable std::mutex m_lockConnect;
    std::shared_ptr<platform::sockets::DatagramSocket> m_socket;
    std::optional<platform::sockets::IpEndPoint> m_ipEndPoint;
};

}  // namespace VORODE::SOCKET::UDP
