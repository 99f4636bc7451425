#pragma once

#include <memory>

#include "scripthost/clrtypes/IEnumerable.h"
#include "scripthost/clrtypes/IEnumeratorT.h"

namespace System::Generic {

// A sequence of T; GetEnumeratorT gives its enumerator of T (none when it gives none).
template <class T>
class IEnumerableT : public System::IEnumerable {
public:
    virtual std::shared_ptr<IEnumeratorT<T>> GetEnumeratorT() = 0;
};

}  // namespace System::Generic
