// Call bindings of VORODE.SOCKET.UDP.GameSocketBase and GameSocketMulCell<int> (see
// SocketCellCalls).
#include <cstdint>

#include "net/udp/GameSocketMulCell.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/SocketCellCalls.h"

namespace VORODE::SOCKET::UDP {
namespace {

using Calls = IL::SocketCellCalls<GameSocketMulCell<std::int32_t>>;
using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"VORODE.SOCKET.UDP.GameSocketBase::Create", BindInternalCall<&Calls::Create>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::Release", BindInternalCall<&Calls::Release>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::GetIp", BindInternalCall<&Calls::GetIp>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::SetIp", BindInternalCall<&Calls::SetIp>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::GetPort", BindInternalCall<&Calls::GetPort>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::SetPort", BindInternalCall<&Calls::SetPort>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::GetLog", BindInternalCall<&Calls::GetLog>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::SetLog", BindInternalCall<&Calls::SetLog>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::GetConnected", BindInternalCall<&Calls::GetConnected>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::ConnectAsync", BindInternalCall<&Calls::ConnectAsync>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::SendBuffer", BindInternalCall<&Calls::SendBuffer>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::DisConnect", BindInternalCall<&Calls::DisConnect>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::OnRelease", BindInternalCall<&Calls::OnRelease>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::GetTag", BindInternalCall<&Calls::GetTag>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::SetTag", BindInternalCall<&Calls::SetTag>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::RegisterReceiver", BindInternalCall<&Calls::RegisterReceiver>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::UnRegisterReceiver", BindInternalCall<&Calls::UnRegisterReceiver>()},
    {"VORODE.SOCKET.UDP.GameSocketBase::Destroy", BindInternalCall<&Calls::Destroy>()},
};

}  // namespace
}  // namespace VORODE::SOCKET::UDP
