#pragma once

#include <atomic>

namespace IL {

// The script host's own dispose-once base, separate from RURIZODEVU::Disposable: the first
// Dispose() sets the flag and then runs OnDispose(); later calls do nothing. There is no
// finalizer, and the destructor does not dispose (a virtual OnDispose would not dispatch there).
class Disposable {
public:
    Disposable() = default;
    virtual ~Disposable() = default;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;

    virtual void Dispose();
    bool disposed() const { return m_disposed.load(std::memory_order_acquire); }

protected:
    virtual void OnDispose() {}

private:
    std::atomic<bool> m_disposed{false};
};

}  // namespace IL
