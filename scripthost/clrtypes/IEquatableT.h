#pragma once

namespace System::Generic {

// Equality of this object with another T.
template <class T>
class IEquatableT {
public:
    virtual ~IEquatableT() = default;
    virtual bool Equals(const T& r_other) = 0;
};

}  // namespace System::Generic
