#include "core/async/Task.h"

#include <atomic>
#include <string>

#include "core/util/Exception.h"
#include "platform/engine/Player.h"
#include "platform/log/Log.h"

namespace core::detail {
namespace {

std::atomic<MainThreadPoster> g_poster{nullptr};

}  // namespace

void SetMainThreadPoster(MainThreadPoster r_poster) { g_poster.store(r_poster, std::memory_order_release); }

bool PostToMainThread(std::function<void()> r_work) {
    MainThreadPoster poster = g_poster.load(std::memory_order_acquire);
    return poster != nullptr && poster(std::move(r_work));
}

bool OnMainThread() { return platform::engine::IsMainThread(); }

void LogUnobserved(const std::exception_ptr& r_error) {
    if (r_error) platform::log::Error("A task failed and nobody observed it: " + core::ExceptionMessage(r_error));
}

void Dispatch(std::vector<Continuation>& r_continuations) {
    if (r_continuations.empty()) return;
    if (OnMainThread()) {
        for (auto& continuation : r_continuations) {
            try {
                continuation.Run();
            } catch (...) {
                platform::log::Error("A task continuation threw: " + core::ExceptionMessage(std::current_exception()));
            }
        }
        return;
    }
    for (auto& continuation : r_continuations) {
        auto shared = std::make_shared<Continuation>(std::move(continuation));
        bool posted = PostToMainThread([shared] {
            try {
                shared->Run();
            } catch (...) {
                platform::log::Error("A task continuation threw: " + core::ExceptionMessage(std::current_exception()));
            }
        });
        if (!posted)
            platform::log::Error(
                "A task completed off the main thread with no main-thread queue to resume on; "
                "its waiter was dropped");
    }
}

}  // namespace core::detail
