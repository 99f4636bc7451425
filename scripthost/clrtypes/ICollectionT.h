#pragma once

#include <vector>

#include "scripthost/clrtypes/IEnumerableT.h"

namespace System::Generic {

// An editable collection of T.
template <class T>
class ICollectionT : public IEnumerableT<T> {
public:
    virtual int Count() = 0;
    virtual bool IsReadOnly() = 0;
    virtual void Add(const T& r_item) = 0;
    virtual void Clear() = 0;
    virtual bool Contains(const T& r_item) = 0;
    // Writes the items into r_array from r_index on; r_array keeps its size.
    virtual void CopyTo(std::vector<T>& r_array, int r_index) = 0;
    virtual bool Remove(const T& r_item) = 0;
};

}  // namespace System::Generic
