#include "net/tcp/GameSocketBase.h"

#include <exception>

#include "core/dispatch/GameThreadSingleton.h"
#include "core/lifecycle/Log.h"
#include "net/SocketText.h"
#include "net/tcp/NetComponent.h"
#include "platform/log/Log.h"

namespace VORODE::SOCKET::TCP {

GameSocketBase::GameSocketBase() : m_component(std::make_shared<NetComponent>()) {
    m_component->onConnectCallback.Add(
        [gate = m_gate, this](SocketError r_error) { gate->Run([&] { OnConnectCallbackFunc(r_error); }); });
    m_component->onReceiveCallback.Add([gate = m_gate, this](const std::shared_ptr<ReceivedBytes>& r_received) {
        gate->Run([&] { OnReceiveCallbackFunc(r_received); });
    });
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

// One queued call per read rather than per chunk. The read is dropped with the call, whether it
// ran or not, which tells the component it was delivered.
class GameSocketBase::ReceiveCall final : public GameThreadMainThreadArgs {
public:
    ReceiveCall(std::weak_ptr<HandlerGate> r_gate, GameSocketBase* r_owner, std::shared_ptr<ReceivedBytes> r_received)
        : m_gate(std::move(r_gate)), m_owner(r_owner), m_received(std::move(r_received)) {}

protected:
    void RunMethod() override {
        if (auto open = m_gate.lock()) open->Run([this] { m_owner->OnReceiveMainThread(*m_received); });
    }

private:
    std::weak_ptr<HandlerGate> m_gate;
    GameSocketBase* m_owner;
    std::shared_ptr<ReceivedBytes> m_received;
};

void GameSocketBase::OnReceiveCallbackFunc(const std::shared_ptr<ReceivedBytes>& r_received) {
    if (log() && log_binary())
        for (std::size_t i = 0; i < r_received->ChunkCount(); ++i)
            LogInfo("TCP收到二进制: " + SocketText::BytesToDotted(r_received->ChunkBytes(i)));
    GameThreadSingleton::instance().RunOnMainThread(std::make_shared<ReceiveCall>(m_gate, this, r_received));
}

void GameSocketBase::OnReceiveMainThread(ReceivedBytes& r_received) {
    // A chunk whose OnReceive throws does not cost the ones after it: they are handed on first,
    // then the first failure goes on up as it would have from a call of its own.
    std::exception_ptr failure;
    for (std::size_t i = 0; i < r_received.ChunkCount(); ++i) {
        try {
            OnReceive(r_received.TakeChunk(i));
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void GameSocketBase::OnSendMsgCallbackFunc(bool r_success, const core::Bytes& r_buffer) {
    // Outcomes are handed over one at a time, whichever thread the layer below raises them on. A
    // send never completes inside the call that starts it, so a receiver may send again from here.
    std::scoped_lock outcomes(m_sendOutcomeMutex);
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
