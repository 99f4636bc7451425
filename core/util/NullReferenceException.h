#pragma once

#include <string>
#include <string_view>

#include "core/util/Exception.h"

namespace core {

// A value that must be present (a boxed number or flag, a target object) was none.
class NullReferenceException final : public Exception {
public:
    explicit NullReferenceException(const std::string& r_message) : Exception(r_message) {}
    std::string_view TypeName() const override { return "System.NullReferenceException"; }
};

}  // namespace core
