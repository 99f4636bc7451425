#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "adaptors/SocketReceiverMethods.h"
#include "net/tcp/IMultipleSocketReceiver.h"
#include "scripthost/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the TCP receiver interface of tagged sockets,
// VORODE.SOCKET.TCP.IMultipleSocketReceiver<TTAG> (TTAG a type word). Its instance objects are
// receivers a socket cell can hold; each event runs the interpreted method of the same name, on
// the domain path (what the method throws reaches the cell, which logs it). The connect outcome
// and received chunks come on the main thread and reuse their argument arrays; send outcomes
// come on I/O threads, where several may run at once, so each builds its own.
template <class TTAG>
class IMultipleSocketTCPReceiverTAdapter final : public AdaptorBindingOf<IMultipleSocketTCPReceiverTAdapter<TTAG>> {
public:
    using Tag = typename TTAG::Cpp;

    class Adaptor : public AdaptorObject, public VORODE::SOCKET::TCP::IMultipleSocketReceiver<Tag> {
    public:
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance)
            : AdaptorObject(r_appdomain, std::move(r_instance)),
              m_methods(r_appdomain, m_instance, {{"OnConnectComplete", 2}, {"OnSendComplete", 3}, {"OnReceive", 2}}) {
            m_methods.Require({0, 1, 2});
        }

        void OnConnectComplete(const Tag& r_tag, VORODE::SOCKET::SocketError r_socketError) override {
            m_argsOnConnectComplete[0] = SocketReceiverMethods::Box(r_tag);
            // An enumeration parameter takes its underlying integer.
            m_argsOnConnectComplete[1] = static_cast<std::int32_t>(r_socketError);
            m_methods.Invoke(0, m_argsOnConnectComplete);
        }
        void OnSendComplete(const Tag& r_tag, bool r_success, const core::Bytes& r_buffer) override {
            const platform::clr::Value args[] = {SocketReceiverMethods::Box(r_tag), r_success,
                                                 m_methods.Bytes(r_buffer)};
            m_methods.Invoke(1, args);
        }
        void OnReceive(const Tag& r_tag, const core::Bytes& r_buffer) override {
            m_argsOnReceive[0] = SocketReceiverMethods::Box(r_tag);
            m_argsOnReceive[1] = m_methods.Bytes(r_buffer);
            m_methods.Invoke(2, m_argsOnReceive);
        }
        std::string FullTypeName() const override { return m_methods.ClassName(); }

    private:
        SocketReceiverMethods m_methods;
        std::array<platform::clr::Value, 2> m_argsOnConnectComplete;
        std::array<platform::clr::Value, 2> m_argsOnReceive;
    };

    static std::string Name() {
        return HostType::Generic("IL.IMultipleSocketTCPReceiverTAdapter`1", {TTAG::Managed()});
    }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Named(HostType::Generic("VORODE.SOCKET.TCP.IMultipleSocketReceiver`1", {TTAG::Managed()}));
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
