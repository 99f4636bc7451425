#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace VORODE::SOCKET {

// The readable C++ name of a receiver's class, for the lines that report a failing receiver.
std::string SocketReceiverName(const std::type_info& r_type);

// The line a cell writes for a receiver that threw: the prefix, the message, "，回调 = ", the
// receiver's class, a line break and the exception's text.
std::string SocketReceiverFailure(std::string_view r_prefix, std::string_view r_receiverName,
                                  const std::exception_ptr& r_error);

}  // namespace VORODE::SOCKET
