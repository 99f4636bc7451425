#include "net/udp/GameSocketBase.h"

#include "core/dispatch/GameThreadSingleton.h"
#include "core/lifecycle/Log.h"
#include "core/util/Exception.h"
#include "net/SocketText.h"
#include "net/udp/NetComponent.h"

namespace VORODE::SOCKET::UDP {

GameSocketBase::GameSocketBase() : m_component(std::make_shared<NetComponent>()) {
    m_component->onReceiveCallback.Add(
        [gate = m_gate, this](const core::Bytes& r_buffer) { gate->Run([&] { OnReceiveCallbackFunc(r_buffer); }); });
    m_component->onConnectCallback.Add([gate = m_gate, this](const std::exception_ptr& r_exception) {
        gate->Run([&] { OnConnectCallbackFunc(r_exception); });
    });
}

GameSocketBase::~GameSocketBase() {
    m_gate->Close();
    m_component->Abandon();
}

std::string GameSocketBase::ip() const {
    std::scoped_lock lock(m_ipMutex);
    return m_ip;
}

void GameSocketBase::SetIp(std::string r_ip) {
    std::scoped_lock lock(m_ipMutex);
    m_ip = std::move(r_ip);
}

void GameSocketBase::SetLog(bool r_log) {
    m_log.store(r_log, std::memory_order_relaxed);
    m_component->SetLog(r_log);
}

bool GameSocketBase::connected() const { return m_component->connected(); }

void GameSocketBase::ConnectAsync() { m_component->ConnectAsync(ip(), port()); }

bool GameSocketBase::SendBuffer(const core::Bytes& r_buffer) {
    if (log()) LogInfo("UDP准备发送消息 : " + CONVERT_BYTE_STRING(r_buffer));
    const bool sent = m_component->SendBuffer(r_buffer);
    if (log() && sent) LogInfo("UDP发送消息成功 : " + CONVERT_BYTE_STRING(r_buffer));
    return sent;
}

void GameSocketBase::DisConnect() { m_component->DisConnect(); }

void GameSocketBase::LogInfo(std::string_view r_msg) { RURIZODEVU::Log::Info(r_msg); }
void GameSocketBase::LogError(std::string_view r_msg) { RURIZODEVU::Log::Error(r_msg); }

void GameSocketBase::OnReceiveCallbackFunc(const core::Bytes& r_buffer) {
    if (log()) LogInfo("UDP收到消息 : " + CONVERT_BYTE_STRING(r_buffer));
    std::weak_ptr<HandlerGate> gate = m_gate;
    GameThreadSingleton::instance().RunOnMainThread([gate, this, r_buffer] {
        if (auto open = gate.lock()) open->Run([&] { OnReceive(r_buffer); });
    });
}

void GameSocketBase::OnConnectCallbackFunc(const std::exception_ptr& r_exception) {
    if (log()) LogInfo("UDP连接结果 : " + (r_exception ? core::ExceptionMessage(r_exception) : std::string("success")));
    std::weak_ptr<HandlerGate> gate = m_gate;
    GameThreadSingleton::instance().RunOnMainThread([gate, this, r_exception] {
        if (auto open = gate.lock()) open->Run([&] { OnConnect(r_exception); });
    });
}

std::string GameSocketBase::CONVERT_BYTE_STRING(const core::Bytes& r_data) { return SocketText::BytesToString(r_data); }
core::Bytes GameSocketBase::CONVERT_STRING_BYTE(std::string_view r_str) { return SocketText::StringToBytes(r_str); }

}  // namespace VORODE::SOCKET::UDP
