#pragma once

#include "scripthost/clrtypes/IEnumerableT.h"

namespace System::Generic {

// A counted sequence of T.
template <class T>
class IReadOnlyCollectionT : public IEnumerableT<T> {
public:
    virtual int Count() = 0;
};

}  // namespace System::Generic
