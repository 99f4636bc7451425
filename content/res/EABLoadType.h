#pragma once

#include <cstdint>

namespace VORODE {

// Which loader a resource-manager call goes to. Every value other than RESOURCE selects the
// bundle loader (callers may pass any number).
enum class EABLoadType : std::int32_t {
    AB = 0,
    RESOURCE = 1,
};

}  // namespace VORODE
