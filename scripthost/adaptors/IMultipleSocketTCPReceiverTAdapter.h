#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the TCP receiver interface of tagged sockets,
// VORODE.SOCKET.TCP.IMultipleSocketReceiver<TTAG> (TTAG a type word). Its instance objects
// forward to the interpreted receiver once the adaptor bodies are in; for now they carry the
// instance.
template <class TTAG>
class IMultipleSocketTCPReceiverTAdapter final : public AdaptorBindingOf<IMultipleSocketTCPReceiverTAdapter<TTAG>> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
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
