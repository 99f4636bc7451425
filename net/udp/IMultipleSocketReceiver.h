#pragma once

#include <exception>
#include <string>

#include "core/calltable/Value.h"
#include "net/SocketReceiverName.h"

namespace VORODE::SOCKET::UDP {

// A receiver of tagged UDP socket cells; both calls come on the main thread.
template <class TTAG>
class IMultipleSocketReceiver {
public:
    virtual ~IMultipleSocketReceiver() = default;
    virtual void OnReceive(const TTAG& r_tag, const core::Bytes& r_buffer) = 0;
    // None for success.
    virtual void OnConnectComplete(const TTAG& r_tag, const std::exception_ptr& r_exception) = 0;
    // The class name that lines about a failing receiver print.
    virtual std::string FullTypeName() const { return SocketReceiverName(typeid(*this)); }
};

}  // namespace VORODE::SOCKET::UDP
