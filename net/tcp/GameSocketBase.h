#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/calltable/Value.h"
#include "net/HandlerGate.h"
#include "net/SocketError.h"

namespace VORODE::SOCKET::TCP {

class NetComponent;
class ReceivedBytes;

// The TCP client socket the game sees: raw bytes without framing, one connection at a time.
// Connect outcomes and received chunks reach OnConnectCallback and OnReceive on the main thread
// (through GameThreadSingleton::RunOnMainThread, in arrival order, the outcome before the first
// chunk); send outcomes reach OnSendMsgCallback on the I/O thread kept for send outcomes, one
// at a time, in the order the sends finished.
//
// The settings may be read on I/O threads (the log lines), so they sit behind accessors.
class GameSocketBase {
public:
    GameSocketBase();
    virtual ~GameSocketBase();
    GameSocketBase(const GameSocketBase&) = delete;
    GameSocketBase& operator=(const GameSocketBase&) = delete;

    std::string ip() const;
    void SetIp(std::string r_ip);
    std::int32_t port() const { return m_port.load(std::memory_order_relaxed); }
    void SetPort(std::int32_t r_port) { m_port.store(r_port, std::memory_order_relaxed); }
    bool log() const { return m_log.load(std::memory_order_relaxed); }
    void SetLog(bool r_log) { m_log.store(r_log, std::memory_order_relaxed); }
    // With log: byte dumps of what is sent and received (every byte, so off unless asked for).
    bool log_binary() const { return m_logBinary.load(std::memory_order_relaxed); }
    void SetLogBinary(bool r_log) { m_logBinary.store(r_log, std::memory_order_relaxed); }
    float connectTimeOut() const;
    void SetConnectTimeOut(float r_seconds);
    bool connected() const;
    // Bytes received and not yet handled on the main thread (reading pauses at a few MiB).
    std::size_t PendingReceiveBytes() const;

    void ConnectAsync();
    virtual bool SendBuffer(const core::Bytes& r_buffer);
    virtual void DisConnect();
    virtual void LogInfo(std::string_view r_msg);
    virtual void LogError(std::string_view r_msg);
    virtual void OnConnectCallback(SocketError r_socketError) = 0;
    virtual void OnSendMsgCallback(bool r_success, const core::Bytes& r_buffer) = 0;
    virtual void OnReceive(const core::Bytes& r_buffer) = 0;
    void OnRelease() { DisConnect(); }

    static std::string CONVERT_BYTE_STRING(const core::Bytes& r_data);
    static core::Bytes CONVERT_STRING_BYTE(std::string_view r_str);
    static std::string CONVERT_BYTE_STRING_DOT(const core::Bytes& r_byteArray);

protected:
    // Subclasses close it first in their own destructors when their overrides touch members of
    // their own (the base's destructor closes it too late for those).
    void CloseGate() { m_gate->Close(); }

    std::shared_ptr<NetComponent> m_component;

private:
    void OnConnectCallbackFunc(SocketError r_socketError);
    // One read's chunks, queued for the main thread as one call.
    class ReceiveCall;
    void OnReceiveCallbackFunc(const std::shared_ptr<ReceivedBytes>& r_received);
    // On the main thread: OnReceive of every chunk of the read, in order.
    void OnReceiveMainThread(ReceivedBytes& r_received);
    void OnSendMsgCallbackFunc(bool r_success, const core::Bytes& r_buffer);

    std::mutex m_sendOutcomeMutex;  // held while one send outcome is handed over
    mutable std::mutex m_ipMutex;
    std::string m_ip;
    std::atomic<std::int32_t> m_port{0};
    std::atomic<bool> m_log{false};
    std::atomic<bool> m_logBinary{false};
    std::shared_ptr<HandlerGate> m_gate = std::make_shared<HandlerGate>();
};

}  // namespace VORODE::SOCKET::TCP
