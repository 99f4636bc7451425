#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/calltable/Value.h"
#include "net/HandlerGate.h"

namespace VORODE::SOCKET::UDP {

class NetComponent;

// The UDP socket the game sees: datagrams to and from one remote endpoint, as raw bytes. The
// connect outcome (none for success) and the datagrams reach OnConnect and OnReceive on the main
// thread, through GameThreadSingleton::RunOnMainThread, in queue order. To aim at another
// endpoint, DisConnect first: a second ConnectAsync while open reports success and changes
// nothing.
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
    void SetLog(bool r_log);
    bool connected() const;

    void ConnectAsync();
    bool SendBuffer(const core::Bytes& r_buffer);
    void DisConnect();
    void OnRelease() { DisConnect(); }

    virtual void LogInfo(std::string_view r_msg);
    virtual void LogError(std::string_view r_msg);
    virtual void OnConnect(const std::exception_ptr& r_exception) = 0;
    virtual void OnReceive(const core::Bytes& r_buffer) = 0;

    static std::string CONVERT_BYTE_STRING(const core::Bytes& r_data);
    static core::Bytes CONVERT_STRING_BYTE(std::string_view r_str);

protected:
    // Subclasses whose overrides touch their own members close it first in their destructors.
    void CloseGate() { m_gate->Close(); }

    std::shared_ptr<NetComponent> m_component;

private:
    void OnReceiveCallbackFunc(const core::Bytes& r_buffer);
    void OnConnectCallbackFunc(const std::exception_ptr& r_exception);

    mutable std::mutex m_ipMutex;
    std::string m_ip;
    std::atomic<std::int32_t> m_port{0};
    std::atomic<bool> m_log{false};
    std::shared_ptr<HandlerGate> m_gate = std::make_shared<HandlerGate>();
};

}  // namespace VORODE::SOCKET::UDP
