/*
 * Builds the text that reports a failing receiver: the prefix and exception message, then the
 * receiver's name, then the full exception text on a new line.
 */
#include "net/SocketReceiverName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "core/util/Exception.h"
#include "core/util/ZADozodi.h"

namespace VORODE::SOCKET {

std::string SocketReceiverName(const std::type_info& r_type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it. If demangling
    // fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(r_type.name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(r_type.name());
}

std::string SocketReceiverFailure(std::string_view r_prefix, std::string_view r_receiverName,
                                  const std::exception_ptr& r_error) {
    std::string text(r_prefix);
    text += core::ExceptionMessage(r_error);
    text += "，回调 = ";
    text += r_receiverName;
    text += '\n';
    text += ZADozodi::ExceptionToString(r_error);
    return text;
}

}  // namespace VORODE::SOCKET
