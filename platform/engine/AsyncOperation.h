#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform::engine {

// An engine operation that finishes later on the main thread (a bundle or asset load). Its
// completion handlers run once, when Complete() is called; a handler added after completion runs
// at once.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return m_done; }
    float progress() const { return m_progress; }
    void SetProgress(float r_progress) { m_progress = r_progress; }
    void OnCompleted(std::function<void(AsyncOperation&)> r_handler);
    // Marks the operation done and runs its handlers in the order they were added.
    void Complete();

private:
    bool m_done = false;
    float m_progress = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> m_handlers;
};

}  // namespace platform::engine
