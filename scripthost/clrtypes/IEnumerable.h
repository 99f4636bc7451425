#pragma once

#include <memory>

#include "scripthost/clrtypes/IEnumerator.h"

namespace System {

// A sequence host code enumerates; none when it gives no enumerator.
class IEnumerable {
public:
    virtual ~IEnumerable() = default;
    virtual std::shared_ptr<IEnumerator> GetEnumerator() = 0;
};

}  // namespace System
