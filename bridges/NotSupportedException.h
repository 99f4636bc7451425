#pragma once

#include <string>
#include <string_view>

#include "core/util/Exception.h"

namespace core {

// An operation the running platform does not offer (sharing a link without a device plug-in, say).
class NotSupportedException final : public Exception {
public:
    explicit NotSupportedException(const std::string& r_message) : Exception(r_message) {}
    std::string_view TypeName() const override { return "System.NotSupportedException"; }
};

}  // namespace core
