#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/java/JavaBridge.h"

namespace GAMEPLATFORM {

// The host side of a bridge's Java listener. Calls arrive on a Java thread; whatever the host
// method throws is logged there (message and stack) and the call answers a neutral value, so no
// host failure crosses into the Java side.
class ProxyEntry {
public:
    using Method =
        std::function<platform::java::JavaValue(std::string_view, std::span<const platform::java::JavaValue>)>;

    ProxyEntry() = delete;

    // r_name names the listener in the log.
    static std::shared_ptr<platform::java::ProxyHandler> Make(std::string r_name, Method r_method);

    // Argument readers; a missing or mistyped argument throws.
    static std::int32_t Int(std::span<const platform::java::JavaValue> r_args, std::size_t r_index);
};

}  // namespace GAMEPLATFORM
