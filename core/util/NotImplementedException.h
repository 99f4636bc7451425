#pragma once

#include <string>
#include <string_view>

#include "core/util/Exception.h"

namespace core {

// An operation that a class does not offer at all (a loader without asynchronous load-all, say).
class NotImplementedException final : public Exception {
public:
    explicit NotImplementedException(const std::string& r_message) : Exception(r_message) {}
    std::string_view TypeName() const override { return "System.NotImplementedException"; }
};

}  // namespace core
