#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clr/ManagedRef.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedBuffers.h"
#include "scripthost/SocketReceiverOf.h"

namespace IL {

// The bodies of the internal calls both managed socket cells share: the managed cell stands for
// a host cell held by number in HostHandles. Receivers reach the cell as their adaptor's instance
// objects; a sent array is remembered as the face of its host copy, so that whatever reports the
// send hands the game back the very array it sent.
template <class Cell>
struct SocketCellCalls {
    static std::shared_ptr<Cell> Of(std::int64_t r_handle) { return HostHandles::Require<Cell>(r_handle); }

    static std::int64_t Create() { return HostHandles::Take(std::make_shared<Cell>()); }
    static void Release(std::int64_t r_handle) { HostHandles::Release(r_handle); }
    static std::string GetIp(std::int64_t r_handle) { return Of(r_handle)->ip(); }
    static void SetIp(std::int64_t r_handle, std::string r_ip) { Of(r_handle)->SetIp(std::move(r_ip)); }
    static std::int32_t GetPort(std::int64_t r_handle) { return Of(r_handle)->port(); }
    static void SetPort(std::int64_t r_handle, std::int32_t r_port) { Of(r_handle)->SetPort(r_port); }
    static bool GetLog(std::int64_t r_handle) { return Of(r_handle)->log(); }
    static void SetLog(std::int64_t r_handle, bool r_log) { Of(r_handle)->SetLog(r_log); }
    static bool GetConnected(std::int64_t r_handle) { return Of(r_handle)->connected(); }
    static void ConnectAsync(std::int64_t r_handle) { Of(r_handle)->ConnectAsync(); }
    static void DisConnect(std::int64_t r_handle) { Of(r_handle)->DisConnect(); }
    static void OnRelease(std::int64_t r_handle) { Of(r_handle)->OnRelease(); }

    static bool SendBuffer(std::int64_t r_handle, platform::clr::ManagedRef r_buffer) {
        std::shared_ptr<Cell> cell = Of(r_handle);
        core::Bytes buffer;
        if (std::optional<std::vector<std::uint8_t>> bytes = ClrController::appDomain().ReadBytes(r_buffer)) {
            buffer = std::make_shared<std::vector<std::uint8_t>>(std::move(*bytes));
            ManagedBuffers::Remember(buffer, r_buffer);
        }
        return cell->SendBuffer(buffer);
    }

    static std::int32_t GetTag(std::int64_t r_handle) { return Of(r_handle)->tag(); }
    static void SetTag(std::int64_t r_handle, std::int32_t r_tag) { Of(r_handle)->SetTag(r_tag); }
    static void RegisterReceiver(std::int64_t r_handle, platform::clr::ManagedRef r_receiver) {
        Of(r_handle)->RegisterReceiver(SocketReceiverOf<typename Cell::Receiver>(r_receiver));
    }
    static void UnRegisterReceiver(std::int64_t r_handle, platform::clr::ManagedRef r_receiver) {
        Of(r_handle)->UnRegisterReceiver(SocketReceiverOf<typename Cell::Receiver>(r_receiver));
    }
    static void Destroy(std::int64_t r_handle) { Of(r_handle)->Destroy(); }
};

}  // namespace IL
