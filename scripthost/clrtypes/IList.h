#pragma once

#include "scripthost/clrtypes/ICollection.h"

namespace System {

// The non-generic list: items of any type by index.
class IList : public ICollection {
public:
    virtual bool IsFixedSize() = 0;
    virtual bool IsReadOnly() = 0;
    virtual platform::clr::Value GetItem(int r_index) = 0;
    virtual void SetItem(int r_index, const platform::clr::Value& r_value) = 0;
    virtual int Add(const platform::clr::Value& r_value) = 0;
    virtual void Clear() = 0;
    virtual bool Contains(const platform::clr::Value& r_value) = 0;
    virtual int IndexOf(const platform::clr::Value& r_value) = 0;
    virtual void Insert(int r_index, const platform::clr::Value& r_value) = 0;
    virtual void Remove(const platform::clr::Value& r_value) = 0;
    virtual void RemoveAt(int r_index) = 0;
};

}  // namespace System
