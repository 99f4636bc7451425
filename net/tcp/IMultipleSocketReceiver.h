#pragma once

#include <string>

#include "core/calltable/Value.h"
#include "net/SocketError.h"
#include "net/SocketReceiverName.h"

namespace VORODE::SOCKET::TCP {

// A receiver of tagged TCP socket cells; the tag tells the cells apart. OnConnectComplete and
// OnReceive come on the main thread, OnSendComplete on the I/O thread of the send.
template <class TTAG>
class IMultipleSocketReceiver {
public:
    virtual ~IMultipleSocketReceiver() = default;
    virtual void OnConnectComplete(const TTAG& r_tag, SocketError r_socketError) = 0;
    virtual void OnSendComplete(const TTAG& r_tag, bool r_success, const core::Bytes& r_buffer) = 0;
    virtual void OnReceive(const TTAG& r_tag, const core::Bytes& r_buffer) = 0;
    // The class name that lines about a failing receiver print.
    virtual std::string FullTypeName() const { return SocketReceiverName(typeid(*this)); }
};

}  // namespace VORODE::SOCKET::TCP
