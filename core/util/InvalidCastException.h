#pragma once

#include <string>
#include <string_view>

#include "core/util/Exception.h"

namespace core {

// A dynamically typed value was not of the type its reader asked for.
class InvalidCastException final : public Exception {
public:
    explicit InvalidCastException(const std::string& r_message) : Exception(r_message) {}
    std::string_view TypeName() const override { return "System.InvalidCastException"; }
};

}  // namespace core
