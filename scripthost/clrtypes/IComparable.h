#pragma once

#include "platform/clr/Value.h"

namespace System {

// The non-generic ordering: below 0, 0 or above 0 as this object sorts before, with or after r_obj.
class IComparable {
public:
    virtual ~IComparable() = default;
    virtual int CompareTo(const platform::clr::Value& r_obj) = 0;
};

}  // namespace System
