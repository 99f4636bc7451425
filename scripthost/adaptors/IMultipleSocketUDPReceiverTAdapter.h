#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/adaptors/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the UDP receiver interface of tagged sockets,
// VORODE.SOCKET.UDP.IMultipleSocketReceiver<TTAG> (TTAG a type word). Its instance objects
// forward to the interpreted receiver once the adaptor bodies are in; for now they carry the
// instance.
template <class TTAG>
class IMultipleSocketUDPReceiverTAdapter final : public AdaptorBindingOf<IMultipleSocketUDPReceiverTAdapter<TTAG>> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;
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
