#pragma once

namespace System {

// What host code calls to release an object that holds something: the class library's disposal
// interface, as host code sees it.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace System
