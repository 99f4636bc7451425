#pragma once

#include <string>
#include <string_view>

#include "core/util/Exception.h"

namespace core {

// A feature that exists only on another platform.
class PlatformNotSupportedException final : public Exception {
public:
    static constexpr std::string_view kStandardMessage = "Operation is not supported on this platform.";
    PlatformNotSupportedException() : Exception(std::string(kStandardMessage)) {}
    std::string_view TypeName() const override { return "System.PlatformNotSupportedException"; }
};

}  // namespace core
