#pragma once

#include <vector>

#include "scripthost/clrtypes/IEnumerable.h"

namespace System {

// The non-generic collection: a counted sequence that copies itself into an array.
class ICollection : public IEnumerable {
public:
    virtual int Count() = 0;
    virtual bool IsSynchronized() = 0;
    virtual platform::clr::Value SyncRoot() = 0;
    // Writes the items into r_array from r_index on; r_array keeps its size.
    virtual void CopyTo(std::vector<platform::clr::Value>& r_array, int r_index) = 0;
};

}  // namespace System
