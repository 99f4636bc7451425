#pragma once

#include <memory>
#include <string_view>

#include "net/TaggedReceivers.h"
#include "net/tcp/GameSocketBase.h"
#include "net/tcp/IMultipleSocketReceiver.h"

namespace VORODE::SOCKET::TCP {

// The TCP socket the game makes: it carries the game's tag and hands every event, with the tag,
// to its receivers, the last registered first. Each receiver's call is guarded on its own, so
// one that throws is logged (with the tag) and the others still get the event. Every line the
// socket writes through LogInfo and LogError ends in ", tag = " and the tag. TTAG is
// std::int32_t or core::Value (any object).
template <class TTAG>
class GameSocketMulCell final : public GameSocketBase {
public:
    using Receiver = IMultipleSocketReceiver<TTAG>;

    GameSocketMulCell() = default;
    ~GameSocketMulCell() override { CloseGate(); }

    TTAG tag() const { return m_cell.tag(); }
    void SetTag(TTAG r_tag) { m_cell.SetTag(std::move(r_tag)); }
    // None and a receiver already registered are ignored.
    void RegisterReceiver(std::shared_ptr<Receiver> r_receiver) { m_cell.Register(std::move(r_receiver)); }
    void UnRegisterReceiver(const std::shared_ptr<Receiver>& r_receiver) { m_cell.UnRegister(r_receiver); }
    // Disconnects; the tag and the receivers stay, and the socket may connect again.
    void Destroy() { OnRelease(); }

    void LogInfo(std::string_view r_msg) override { GameSocketBase::LogInfo(m_cell.Tagged(r_msg)); }
    void LogError(std::string_view r_msg) override { GameSocketBase::LogError(m_cell.Tagged(r_msg)); }

    void OnConnectCallback(SocketError r_socketError) override {
        m_cell.Notify(
            "TCP.OnConnectComplete回调出错，msg = ",
            [&](Receiver& r_receiver, const TTAG& r_tag) { r_receiver.OnConnectComplete(r_tag, r_socketError); },
            [this](std::string_view r_line) { LogError(r_line); });
    }
    void OnSendMsgCallback(bool r_success, const core::Bytes& r_buffer) override {
        m_cell.Notify(
            "TCP.OnSendComplete回调出错，msg = ",
            [&](Receiver& r_receiver, const TTAG& r_tag) { r_receiver.OnSendComplete(r_tag, r_success, r_buffer); },
            [this](std::string_view r_line) { LogError(r_line); });
    }
    void OnReceive(const core::Bytes& r_buffer) override {
        m_cell.Notify(
            "TCP.OnReceive回调出错，msg = ",
            [&](Receiver& r_receiver, const TTAG& r_tag) { r_receiver.OnReceive(r_tag, r_buffer); },
            [this](std::string_view r_line) { LogError(r_line); });
    }

private:
    TaggedReceivers<TTAG, Receiver> m_cell;
};

}  // namespace VORODE::SOCKET::TCP
