#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "adaptors/SocketReceiverMethods.h"
#include "net/udp/IMultipleSocketReceiver.h"
#include "scripthost/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the UDP receiver interface of tagged sockets,
// VORODE.SOCKET.UDP.IMultipleSocketReceiver<TTAG> (TTAG a type word). Both events come on the
// main thread and run the interpreted method of the same name on the domain path, reusing their
// argument arrays; a connect failure reaches it as a System.Exception with the failure's message.
template <class TTAG>
class IMultipleSocketUDPReceiverTAdapter final : public AdaptorBindingOf<IMultipleSocketUDPReceiverTAdapter<TTAG>> {
public:
    using Tag = typename TTAG::Cpp;

    class Adaptor : public AdaptorObject, public VORODE::SOCKET::UDP::IMultipleSocketReceiver<Tag> {
    public:
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance)
            : AdaptorObject(r_appdomain, std::move(r_instance)),
              m_methods(r_appdomain, m_instance, {{"OnReceive", 2}, {"OnConnectComplete", 2}}) {
            m_methods.Require({1, 0});
        }

        void OnReceive(const Tag& r_tag, const core::Bytes& r_buffer) override {
            m_argsOnReceive[0] = SocketReceiverMethods::Box(r_tag);
            m_argsOnReceive[1] = m_methods.Bytes(r_buffer);
            m_methods.Invoke(0, m_argsOnReceive);
        }
        void OnConnectComplete(const Tag& r_tag, const std::exception_ptr& r_exception) override {
            m_argsOnConnectComplete[0] = SocketReceiverMethods::Box(r_tag);
            m_argsOnConnectComplete[1] = m_methods.Exception(r_exception);
            m_methods.Invoke(1, m_argsOnConnectComplete);
        }
        std::string FullTypeName() const override { return m_methods.ClassName(); }

    private:
        SocketReceiverMethods m_methods;
        std::array<platform::clr::Value, 2> m_argsOnReceive;
        std::array<platform::clr::Value, 2> m_argsOnConnectComplete;
    };

    static std::string Name() {
        return HostType::Generic("IL.IMultipleSocketUDPReceiverTAdapter`1", {TTAG::Managed()});
    }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Named(HostType::Generic("VORODE.SOCKET.UDP.IMultipleSocketReceiver`1", {TTAG::Managed()}));
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
