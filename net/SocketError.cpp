/*
 * Turns a socket outcome code into text by matching it against the named enumerators, falling back
 * to the number for codes outside that list.
 */
#include "net/SocketError.h"

#include <string_view>

namespace VORODE::SOCKET {

std::string SocketErrorName(SocketError r_error) {
    std::string_view name;
    switch (r_error) {
// Builds the case label and its text from one token, so the two can't drift apart. The view points
// at a string literal, which outlives the switch.
#define NAME(code)          \
    case SocketError::code: \
        name = #code;       \
        break;
        // An enumerator added to the header needs a row here too, or it prints as a number.
        NAME(SocketError)
        NAME(Success)
        NAME(OperationAborted)
        NAME(IOPending)
        NAME(Interrupted)
        NAME(AccessDenied)
        NAME(Fault)
        NAME(InvalidArgument)
        NAME(TooManyOpenSockets)
        NAME(WouldBlock)
        NAME(InProgress)
        NAME(AlreadyInProgress)
        NAME(NotSocket)
        NAME(DestinationAddressRequired)
        NAME(MessageSize)
        NAME(ProtocolType)
        NAME(ProtocolOption)
        NAME(ProtocolNotSupported)
        NAME(SocketNotSupported)
        NAME(OperationNotSupported)
        NAME(ProtocolFamilyNotSupported)
        NAME(AddressFamilyNotSupported)
        NAME(AddressAlreadyInUse)
        NAME(AddressNotAvailable)
        NAME(NetworkDown)
        NAME(NetworkUnreachable)
        NAME(NetworkReset)
        NAME(ConnectionAborted)
        NAME(ConnectionReset)
        NAME(NoBufferSpaceAvailable)
        NAME(IsConnected)
        NAME(NotConnected)
        NAME(Shutdown)
        NAME(TimedOut)
        NAME(ConnectionRefused)
        NAME(HostDown)
        NAME(HostUnreachable)
        NAME(ProcessLimit)
        NAME(SystemNotReady)
        NAME(VersionNotSupported)
        NAME(NotInitialized)
        NAME(Disconnecting)
        NAME(TypeNotFound)
        NAME(HostNotFound)
        NAME(TryAgain)
        NAME(NoRecovery)
        NAME(NoData)
#undef NAME
    }
    // An empty name means no case matched: 10060 gives "TimedOut", while 10059, which has no
    // enumerator, gives "10059".
    if (name.empty()) return std::to_string(static_cast<std::int32_t>(r_error));
    return std::string(name);
}

}  // namespace VORODE::SOCKET
