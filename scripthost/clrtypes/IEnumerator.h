#pragma once

#include "platform/clr/Value.h"

namespace System {

// The non-generic enumerator host code walks: MoveNext, then Current, until MoveNext says false.
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    virtual platform::clr::Value Current() = 0;
    virtual bool MoveNext() = 0;
    virtual void Reset() = 0;
};

}  // namespace System
