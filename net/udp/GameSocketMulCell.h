#pragma once

#include <exception>
#include <memory>
#include <string_view>

#include "net/TaggedReceivers.h"
#include "net/udp/GameSocketBase.h"
#include "net/udp/IMultipleSocketReceiver.h"

namespace VORODE::SOCKET::UDP {

// The UDP socket the game makes: like the TCP cell, it carries the game's tag and hands the
// connect outcome and every datagram, with the tag, to its receivers, the last registered first,
// each call guarded on its own. TTAG is std::int32_t or core::Value (any object).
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
    // Closes the socket; the tag and the receivers stay.
    void Destroy() { OnRelease(); }

    void LogInfo(std::string_view r_msg) override { GameSocketBase::LogInfo(m_cell.Tagged(r_msg)); }
    void LogError(std::string_view r_msg) override { GameSocketBase::LogError(m_cell.Tagged(r_msg)); }

    void OnConnect(const std::exception_ptr& r_exception) override {
        m_cell.Notify(
            "UDP.OnConnect回调出错，msg = ",
            [&](Receiver& r_receiver, const TTAG& r_tag) { r_receiver.OnConnectComplete(r_tag, r_exception); },
            [this](std::string_view r_line) { LogError(r_line); });
    }
    void OnReceive(const core::Bytes& r_buffer) override {
        m_cell.Notify(
            "UDP.OnReceive回调出错，msg = ",
            [&](Receiver& r_receiver, const TTAG& r_tag) { r_receiver.OnReceive(r_tag, r_buffer); },
            [this](std::string_view r_line) { LogError(r_line); });
    }

private:
    TaggedReceivers<TTAG, Receiver> m_cell;
};

}  // namespace VORODE::SOCKET::UDP
