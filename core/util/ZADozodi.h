#pragma once

#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "core/async/Task.h"
#include "core/lifecycle/PersistentObject.h"
#include "core/util/NullReferenceException.h"
#include "platform/engine/AsyncOperation.h"

namespace VORODE {

// Small helpers the rest of the host leans on: the exception text of error lines, the MD5 text of
// cache names and content-pack keys, and awaiting the engine's asynchronous operations.
class ZADozodi {
public:
    ZADozodi() = delete;

    // The message, "\n" and the stack trace of the exception's inner exception when it has one
    // (one level only), else of the exception itself; none gives the empty text. Thread-safe.
    static std::string ExceptionToString(const std::exception_ptr& r_ex);

    // The MD5 digest of the text's UTF-8 bytes as 32 upper-case hexadecimal digits. Thread-safe.
    static std::string MD5Encrypt(std::string_view r_str);

    // A task that completes, once, with the operation itself when the operation completes (at once
    // when it already has). Main thread.
    template <std::derived_from<platform::engine::AsyncOperation> T>
    static core::Task<std::shared_ptr<T>> GetAwaiter(const std::shared_ptr<T>& r_asyncOp);

private:
    friend struct ZADozodiTestAccess;
    class TaskAwaiterAsyncOperation;
};

// A second way to await an operation: a frame routine on this persistent component checks the
// operation's done flag at once and then once per frame, and completes the task (unless something
// else already has) when it is set. Main thread.
class ZADozodi::TaskAwaiterAsyncOperation final : public RURIZODEVU::PersistentObject<TaskAwaiterAsyncOperation> {
public:
    static constexpr std::string_view kFullTypeName = "VORODE.ZADozodi+TaskAwaiterAsyncOperation";

    template <std::derived_from<platform::engine::AsyncOperation> T>
    void Load(core::TaskCompletionSource<std::shared_ptr<T>> r_tsk, std::shared_ptr<T> r_asyncOp) {
        if (!r_asyncOp) throw core::NullReferenceException("The operation to await is none.");
        StartRoutine([tsk = std::move(r_tsk), op = std::move(r_asyncOp)] {
            if (!op->isDone()) return false;
            if (!tsk.IsCompleted()) tsk.TrySetResult(op);
            return true;
        });
    }
};

template <std::derived_from<platform::engine::AsyncOperation> T>
core::Task<std::shared_ptr<T>> ZADozodi::GetAwaiter(const std::shared_ptr<T>& r_asyncOp) {
    if (!r_asyncOp) throw core::NullReferenceException("The operation to await is none.");
    core::TaskCompletionSource<std::shared_ptr<T>> source;
    // The handler lives in the operation, so it holds the operation only weakly.
    r_asyncOp->OnCompleted([source, weak = std::weak_ptr<T>(r_asyncOp)](platform::engine::AsyncOperation&) {
        if (std::shared_ptr<T> op = weak.lock()) source.TrySetResult(std::move(op));
    });
    return source.task();
}

}  // namespace VORODE
