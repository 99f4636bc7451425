#pragma once

#include <memory>

#include "platform/clr/ManagedRef.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/AdaptorObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostSideObjects.h"

namespace IL {

// The host receiver an interpreted receiver stands for: its adaptor's instance object (made on
// first use, the same one while a cell holds it). None for a null reference; an object that no
// receiver adaptor serves is refused.
template <class Receiver>
std::shared_ptr<Receiver> SocketReceiverOf(const platform::clr::ManagedRef& r_receiver) {
    if (!r_receiver) return nullptr;
    const core::Value host = HostSideObjects::Of(ClrController::appDomain(), r_receiver);
    if (auto receiver = std::dynamic_pointer_cast<Receiver>(host.TryHost<AdaptorObject>())) return receiver;
    throw platform::clr::ManagedThrow::InvalidCast("没有找到socket接收者的适配器");
}

}  // namespace IL
