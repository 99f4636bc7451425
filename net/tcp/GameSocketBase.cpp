#include "net/tcp/GameSocketBase.h"

#include "core/dispatch/GameThreadSingleton.h"
#include "core/lifecycle/Log.h"
#include "net/SocketText.h"
#include "net/tcp/NetComponent.h"
#include "platform/log/Log.h"

namespace VORODE::SOCKET::TCP {

GameSocketBase::GameSocketBase() : m_component(std::make_shared<NetComponent>()) {
    m_component->onConnectCallback.Add(
        [gate = m_gate, this](SocketError r_error) { gate->Run([&] { OnConnectCallbackFunc(r_error); }); });
    m_component->onReceiveCallback.Add(
        [gate = m_gate, this](const core::Bytes& r_buffer) { gate->Run([&] { OnReceiveCallbackFunc(r_buffer); }); });
    m_component->onSendCallback.Add([gate = m_gate, this](bool r_success, const core::Bytes& r_buffer) {
        gate->Run([&] { OnSendMsgCallbackFunc(r_success, r_buffer); });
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

float GameSocketBase::connectTimeOut() const { return m_component->connectTimeOut(); }
void GameSocketBase::SetConnectTimeOut(float r_seconds) { m_component->SetConnectTimeOut(r_seconds); }
bool GameSocketBase::connected() const { return m_component->connected(); }
std::size_t GameSocketBase::PendingReceiveBytes() const { return m_component->PendingBytes(); }

void GameSocketBase::ConnectAsync() {
    const std::string address = ip();
    if (log()) LogInfo("TCP开始连接 ip = " + address + " , port = " + std::to_string(port()));
    m_component->ConnectAsync(address, port());
}

bool GameSocketBase::SendBuffer(const core::Bytes& r_buffer) {
    if (log() && log_binary()) platform::log::Info("TCP准备发送消息的二进制: " + CONVERT_BYTE_STRING_DOT(r_buffer));
    return m_component->SendBuffer(r_buffer);
}

void GameSocketBase::DisConnect() {
    if (log()) LogInfo("TCP断开");
    m_component->DisConnect();
}

void GameSocketBase::LogInfo(std::string_view r_msg) { RURIZODEVU::Log::Info(r_msg); }
void GameSocketBase::LogError(std::string_view r_msg) { RURIZODEVU::Log::Error(r_msg); }

void GameSocketBase::OnConnectCallbackFunc(SocketError r_socketError) {
    if (log()) LogInfo("TCP连接" + ip() + "." + std::to_string(port()) + " 结果 : " + SocketErrorName(r_socketError));
    std::weak_ptr<HandlerGate> gate = m_gate;
    GameThreadSingleton::instance().RunOnMainThread([gate, this, r_socketError] {
        if (auto open = gate.lock()) open->Run([&] { OnConnectCallback(r_socketError); });
    });
}

namespace {

// Tells the component that a chunk held for the main thread is done with: when its main-thread
// call has run (or thrown), or was dropped unrun.
struct Delivery {
    Delivery(std::weak_ptr<NetComponent> r_component, std::size_t r_bytes)
        : component(std::move(r_component)), bytes(r_bytes) {}
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    std::weak_ptr<NetComponent> component;
    std::size_t bytes;
    ~Delivery() {
        if (auto live = component.lock()) live->Delivered(bytes);
    }
};

}  // namespace

void GameSocketBase::OnReceiveCallbackFunc(const core::Bytes& r_buffer) {
    if (log() && log_binary()) LogInfo("TCP收到二进制: " + CONVERT_BYTE_STRING_DOT(r_buffer));
    std::weak_ptr<HandlerGate> gate = m_gate;
    auto delivery = std::make_shared<Delivery>(m_component, r_buffer ? r_buffer->size() : 0);
    GameThreadSingleton::instance().RunOnMainThread([gate, this, r_buffer, delivery] {
        if (auto open = gate.lock()) open->Run([&] { OnReceive(r_buffer); });
    });
}

void GameSocketBase::OnSendMsgCallbackFunc(bool r_success, const core::Bytes& r_buffer) {
    if (log() && log_binary()) {
        if (r_success)
            LogInfo("TCP发送消息成功 : " + CONVERT_BYTE_STRING_DOT(r_buffer));
        else
            LogError("TCP发送消息失败 : " + CONVERT_BYTE_STRING_DOT(r_buffer));
    }
    OnSendMsgCallback(r_success, r_buffer);
}

std::string GameSocketBase::CONVERT_BYTE_STRING(const core::Bytes& r_data) { return SocketText::BytesToString(r_data); }
core::Bytes GameSocketBase::CONVERT_STRING_BYTE(std::string_view r_str) { return SocketText::StringToBytes(r_str); }
std::string GameSocketBase::CONVERT_BYTE_STRING_DOT(const core::Bytes& r_byteArray) {
    return SocketText::BytesToDotted(r_byteArray);
}

}  // namespace VORODE::SOCKET::TCP
