#pragma once

namespace System::Generic {

// The ordering of this object against another T.
template <class T>
class IComparableT {
public:
    virtual ~IComparableT() = default;
    virtual int CompareTo(const T& r_other) = 0;
};

}  // namespace System::Generic
