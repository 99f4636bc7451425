#pragma once

namespace System::Generic {

// Equality and hashing of T, as hash containers ask for them.
template <class T>
class IEqualityComparer {
public:
    virtual ~IEqualityComparer() = default;
    virtual bool Equals(const T& r_x, const T& r_y) = 0;
    virtual int GetHashCode(const T& r_obj) = 0;
};

}  // namespace System::Generic
