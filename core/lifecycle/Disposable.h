#pragma once

#include <atomic>

namespace RURIZODEVU {

// A value object that releases its resources exactly once: the first Dispose() sets the flag and
// then runs OnDispose(); later calls do nothing. There is no finalizer: an object that is never
// disposed never runs OnDispose(), though the C++ destructor still frees its memory.
class Disposable {
public:
    Disposable() = default;
    virtual ~Disposable() = default;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;

    void Dispose();
    bool disposed() const { return m_disposed.load(std::memory_order_acquire); }

protected:
    virtual void OnDispose() {}

private:
    std::atomic<bool> m_disposed{false};
};

}  // namespace RURIZODEVU
