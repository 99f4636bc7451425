/*
 * Wraps a host method as a Java proxy handler that contains its exceptions, and reads int
 * arguments for such methods.
 */
#include "bridges/ProxyEntry.h"

#include <exception>
#include <variant>

#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace GAMEPLATFORM {

std::shared_ptr<platform::java::ProxyHandler> ProxyEntry::Make(std::string r_name, Method r_method) {
    // The handler owns copies of the name and method, so it can outlive the caller of Make.
    return platform::java::MakeProxyHandler(
        [name = std::move(r_name), method = std::move(r_method)](std::string_view r_called,
                                                                 std::span<const platform::java::JavaValue> r_args) {
            try {
                return method(r_called, r_args);
            } catch (...) {
                // Logs listener and called method as "name.method", then answers a default
                // JavaValue.
                platform::log::Error(name + "." + std::string(r_called) +
                                     " failed: " + core::ExceptionReport(std::current_exception()));
                return platform::java::JavaValue();
            }
        });
}

std::int32_t ProxyEntry::Int(std::span<const platform::java::JavaValue> r_args, std::size_t r_index) {
    // Checked before indexing, since a span does no bounds check; a missing argument also gets its
    // own message.
    if (r_index >= r_args.size())
        throw platform::java::JavaException("the callback gave no argument " + std::to_string(r_index));
    if (auto* value = std::get_if<std::int32_t>(&r_args[r_index])) return *value;
    throw platform::java::JavaException("the callback's argument " + std::to_string(r_index) + " is no int");
}

}  // namespace GAMEPLATFORM
