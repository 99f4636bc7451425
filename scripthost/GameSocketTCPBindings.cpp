// Call bindings of VORODE.SOCKET.TCP.GameSocketBase and GameSocketMulCell<int> (see
// SocketCellCalls), with the TCP socket's own settings.
#include <cstdint>

#include "net/tcp/GameSocketMulCell.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/SocketCellCalls.h"

namespace VORODE::SOCKET::TCP {
namespace {

using Calls = IL::SocketCellCalls<GameSocketMulCell<std::int32_t>>;

bool GetLogBinary(std::int64_t r_handle) { return Calls::Of(r_handle)->log_binary(); }
void SetLogBinary(std::int64_t r_handle, bool r_log) { Calls::Of(r_handle)->SetLogBinary(r_log); }
float GetConnectTimeOut(std::int64_t r_handle) { return Calls::Of(r_handle)->connectTimeOut(); }
void SetConnectTimeOut(std::int64_t r_handle, float r_seconds) { Calls::Of(r_handle)->SetConnectTimeOut(r_seconds); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"VORODE.SOCKET.TCP.GameSocketBase::Create", BindInternalCall<&Calls::Create>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::Release", BindInternalCall<&Calls::Release>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::GetIp", BindInternalCall<&Calls::GetIp>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::SetIp", BindInternalCall<&Calls::SetIp>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::GetPort", BindInternalCall<&Calls::GetPort>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::SetPort", BindInternalCall<&Calls::SetPort>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::GetLog", BindInternalCall<&Calls::GetLog>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::SetLog", BindInternalCall<&Calls::SetLog>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::GetLogBinary", BindInternalCall<&GetLogBinary>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::SetLogBinary", BindInternalCall<&SetLogBinary>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::GetConnectTimeOut", BindInternalCall<&GetConnectTimeOut>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::SetConnectTimeOut", BindInternalCall<&SetConnectTimeOut>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::GetConnected", BindInternalCall<&Calls::GetConnected>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::ConnectAsync", BindInternalCall<&Calls::ConnectAsync>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::SendBuffer", BindInternalCall<&Calls::SendBuffer>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::DisConnect", BindInternalCall<&Calls::DisConnect>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::OnRelease", BindInternalCall<&Calls::OnRelease>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::GetTag", BindInternalCall<&Calls::GetTag>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::SetTag", BindInternalCall<&Calls::SetTag>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::RegisterReceiver", BindInternalCall<&Calls::RegisterReceiver>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::UnRegisterReceiver", BindInternalCall<&Calls::UnRegisterReceiver>()},
    {"VORODE.SOCKET.TCP.GameSocketBase::Destroy", BindInternalCall<&Calls::Destroy>()},
};

}  // namespace
}  // namespace VORODE::SOCKET::TCP
