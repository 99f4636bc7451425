#pragma once

#include "scripthost/clrtypes/IDisposable.h"
#include "scripthost/clrtypes/IEnumerator.h"

namespace System::Generic {

// The enumerator of T: the non-generic one plus the current item as T (CurrentT, apart from the
// non-generic Current, which gives it as an object).
template <class T>
class IEnumeratorT : public System::IEnumerator, public System::IDisposable {
public:
    virtual T CurrentT() = 0;
};

}  // namespace System::Generic
