#pragma once

#include "scripthost/clrtypes/ICollectionT.h"

namespace System::Generic {

// An editable collection of T by index.
template <class T>
class IListT : public ICollectionT<T> {
public:
    virtual T GetItem(int r_index) = 0;
    virtual void SetItem(int r_index, const T& r_item) = 0;
    virtual int IndexOf(const T& r_item) = 0;
    virtual void Insert(int r_index, const T& r_item) = 0;
    virtual void RemoveAt(int r_index) = 0;
};

}  // namespace System::Generic
