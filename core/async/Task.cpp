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
    if (r_error) platform::log::Error("任务失败，无人等待其结果 : " + core::ExceptionMessage(r_error));
}

void Dispatch(std::vector<Continuation>& r_continuations) {
    if (r_continuations.empty()) return;
    if (OnMainThread()) {
        for (auto& continuation : r_continuations) {
            try {
                continuation.Run();
            } catch (...) {
                platform::log::Error("任务的后续调用出错 : " + core::ExceptionMessage(std::current_exception()));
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
                platform::log::Error("任务的后续调用出错 : " + core::ExceptionMessage(std::current_exception()));
            }
        });
        if (!posted) platform::log::Error("任务在主线程之外完成，但没有主线程队列可以恢复，等待者已丢弃");
    }
}

}  // namespace core::detail
