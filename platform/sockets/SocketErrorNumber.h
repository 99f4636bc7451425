#pragma once

#include <cstdint>
#include <system_error>

namespace platform::sockets {

// Socket failures travel as Windows Sockets error numbers, which peers of the host's callers
// know: 0 success, 995 an operation aborted by a close, 10054 reset, 10060 timed out, 10061
// refused, 10065 host unreachable, and so on. Failures without a counterpart give -1.
std::int32_t SocketErrorNumber(const std::error_code& r_error);
// The same for a POSIX errno value.
std::int32_t SocketErrorNumberOfErrno(int r_errno);

inline constexpr std::int32_t kSocketSuccess = 0;
inline constexpr std::int32_t kSocketGeneralError = -1;
inline constexpr std::int32_t kSocketOperationAborted = 995;
inline constexpr std::int32_t kSocketTimedOut = 10060;

}  // namespace platform::sockets
