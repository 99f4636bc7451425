#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/calltable/Value.h"
#include "net/HandlerGate.h"
#include "net/SocketError.h"
#include "net/SocketEvent.h"
#include "platform/sockets/IpEndPoint.h"

namespace platform::sockets {
class StreamSocket;
}

namespace VORODE::SOCKET::TCP {

// The worker under a TCP socket: it resolves the address, opens the socket, runs the connect
// with an optional time-out, keeps one receive running and sends whole buffers in call order.
//
// Threads: ConnectAsync, SendBuffer and DisConnect come from the caller (the main thread for the
// game); connect, receive and send completions run on I/O threads; the connect time-out runs on
// the delayed-call checker thread. m_lock guards the socket, the endpoint and the current connect
// attempt; events are never raised under it. Each attempt's outcome goes to whichever of its
// completion and its time-out claims it first; the other does nothing at all.
//
// Completions hold the component weakly: one that arrives after the component is gone is dropped.
class NetComponent : public std::enable_shared_from_this<NetComponent> {
public:
    static constexpr std::size_t kReceiveSize = 4096;
    static constexpr std::int32_t kSendTimeOutMs = 1000;
    const std::string TAG_TIMEOUT_DELAY = "TAG_TIMEOUT_DELAY";

    NetComponent() = default;
    ~NetComponent();
    NetComponent(const NetComponent&) = delete;
    NetComponent& operator=(const NetComponent&) = delete;

    // Seconds; 0 or less: no time-out.
    float connectTimeOut() const { return m_connectTimeOut.load(std::memory_order_relaxed); }
    void SetConnectTimeOut(float r_seconds) { m_connectTimeOut.store(r_seconds, std::memory_order_relaxed); }

    SocketEvent<SocketError> onConnectCallback;
    SocketEvent<const core::Bytes&> onReceiveCallback;
    SocketEvent<bool, const core::Bytes&> onSendCallback;

    // A numeric address, or a host name looked up here (blocking).
    void ConnectAsync(std::string_view r_ip, std::int32_t r_port);
    void ConnectAsync(const platform::sockets::IpAddress& r_ipiAddress, std::int32_t r_port);
    // False for no buffer or no socket; otherwise the outcome comes through onSendCallback.
    bool SendBuffer(const core::Bytes& r_buffer);
    void DisConnect();
    bool connected() const;
    // For the owner's destructor: closes the socket without a line, and waits for completions
    // running on other threads; later ones do nothing.
    void Abandon();

private:
    struct Attempt;
    struct ReceiveLoop;

    void OnConnectedCompleted(const std::shared_ptr<Attempt>& r_attempt, SocketError r_error);
    void OnConnectTimeOut(const std::shared_ptr<Attempt>& r_attempt);
    void StartReceive(const std::shared_ptr<ReceiveLoop>& r_loop);
    void OnReceiveCompleted(const std::shared_ptr<ReceiveLoop>& r_loop, std::int32_t r_error, std::size_t r_bytes);
    void OnSendCompleted(std::int32_t r_error, const core::Bytes& r_buffer);
    void CancelTimeOut();

    HandlerGate m_gate;  // completions and the time-out run inside it
    std::atomic<float> m_connectTimeOut{0.0f};
    std::atomic<bool> m_timeOutArmed{false};
    mutable std::mutex m_lock;
    std::shared_ptr<platform::sockets::StreamSocket> m_socket;
    platform::sockets::IpEndPoint m_endPonit;
    std::shared_ptr<Attempt> m_attempt;
};

}  // namespace VORODE::SOCKET::TCP
