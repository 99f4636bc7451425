#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace core {

// The host's one asynchronous task type.
//
// - A routine returning Task<T> runs to its first suspension before the call returns (eager).
// - A task completed on the main thread resumes its awaiters inline, inside the completing call;
//   completed on another thread, each resumption is posted to the main-thread queue.
// - Each awaiter resumes at most once. Completing a task twice is refused.
// - A failed task whose exception nobody observes logs it when the task is let go.
// - A task that can never complete (its completion source is gone, or the routine that would
//   complete it was destroyed) destroys the routines suspended on it, so nothing leaks at shutdown.
template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

class TaskAlreadyCompleted : public std::logic_error {
public:
    TaskAlreadyCompleted() : std::logic_error("the task has already been completed") {}
};

class TaskNotCompleted : public std::logic_error {
public:
    TaskNotCompleted() : std::logic_error("the task has not completed") {}
};

namespace detail {

// Posts work to the main thread; installed by the main-thread dispatcher. Returns false when the
// work could not be queued (the work is then dropped).
using MainThreadPoster = bool (*)(std::function<void()>);
void SetMainThreadPoster(MainThreadPoster r_poster);
bool PostToMainThread(std::function<void()> r_work);
bool OnMainThread();
void LogUnobserved(const std::exception_ptr& r_error);

// A suspended routine waiting on a task. It owns the routine's frame until it resumes it: if the
// task is let go without completing, the frame is destroyed instead of leaking.
class Continuation {
public:
    Continuation() = default;
    explicit Continuation(std::coroutine_handle<> r_handle) : m_handle(r_handle) {}
    explicit Continuation(std::function<void()> r_callback) : m_callback(std::move(r_callback)) {}
    Continuation(Continuation&& r_other) noexcept
        : m_handle(std::exchange(r_other.m_handle, nullptr)), m_callback(std::move(r_other.m_callback)) {}
    Continuation& operator=(Continuation&& r_other) noexcept {
        if (this != &r_other) {
            Drop();
            m_handle = std::exchange(r_other.m_handle, nullptr);
            m_callback = std::move(r_other.m_callback);
        }
        return *this;
    }
    ~Continuation() { Drop(); }

    // Hands the routine back without resuming or destroying it.
    std::coroutine_handle<> Release() { return std::exchange(m_handle, nullptr); }

    void Run() {
        if (auto handle = std::exchange(m_handle, nullptr)) {
            handle.resume();
        } else if (m_callback) {
            auto callback = std::move(m_callback);
            m_callback = nullptr;
            callback();
        }
    }

private:
    void Drop() {
        if (auto handle = std::exchange(m_handle, nullptr)) handle.destroy();
    }
    std::coroutine_handle<> m_handle;
    std::function<void()> m_callback;
};

void Dispatch(std::vector<Continuation>& r_continuations);

class StateBase {
public:
    enum class Status { Pending, Succeeded, Faulted, Abandoned };

    virtual ~StateBase() {
        if (m_status == Status::Faulted && !m_observed) LogUnobserved(m_error);
    }

    Status status() const {
        std::scoped_lock lock(m_mutex);
        return m_status;
    }
    bool IsCompleted() const {
        auto s = status();
        return s == Status::Succeeded || s == Status::Faulted;
    }

    enum class Added { Waiting, AlreadyCompleted, Abandoned };
    // Takes the continuation unless the task has already completed (then it stays with the
    // caller) or can never complete (then it stays with the caller too, to be let go there).
    Added AddContinuation(Continuation& r_continuation) {
        std::scoped_lock lock(m_mutex);
        if (m_status == Status::Succeeded || m_status == Status::Faulted) return Added::AlreadyCompleted;
        if (m_status == Status::Abandoned) return Added::Abandoned;
        m_continuations.push_back(std::move(r_continuation));
        return Added::Waiting;
    }

    bool TrySetException(std::exception_ptr r_error) {
        std::vector<Continuation> continuations;
        {
            std::scoped_lock lock(m_mutex);
            if (m_status != Status::Pending) return false;
            m_error = std::move(r_error);
            m_status = Status::Faulted;
            continuations.swap(m_continuations);
        }
        Dispatch(continuations);
        return true;
    }

    // The producer is gone without completing: routines waiting here can never resume.
    void Abandon() {
        std::vector<Continuation> continuations;
        {
            std::scoped_lock lock(m_mutex);
            if (m_status != Status::Pending) return;
            m_status = Status::Abandoned;
            continuations.swap(m_continuations);
        }
        // Destroyed outside the lock: destroying a frame may let go of other tasks.
    }

    std::exception_ptr Exception() const {
        std::scoped_lock lock(m_mutex);
        return m_error;
    }

protected:
    void ThrowIfFaulted() {
        if (m_status == Status::Faulted) {
            m_observed = true;
            std::rethrow_exception(m_error);
        }
        if (m_status != Status::Succeeded) throw TaskNotCompleted();
    }
    template <class Fill>
    bool TrySucceed(Fill&& r_fill) {
        std::vector<Continuation> continuations;
        {
            std::scoped_lock lock(m_mutex);
            if (m_status != Status::Pending) return false;
            r_fill();
            m_status = Status::Succeeded;
            continuations.swap(m_continuations);
        }
        Dispatch(continuations);
        return true;
    }

    mutable std::mutex m_mutex;
    Status m_status = Status::Pending;
    std::exception_ptr m_error;
    bool m_observed = false;
    std::vector<Continuation> m_continuations;
};

template <class T>
class State final : public StateBase {
public:
    bool TrySetResult(T r_value) {
        return TrySucceed([&] { m_value.emplace(std::move(r_value)); });
    }
    // The result, or the task's exception rethrown. Marks a failure as observed.
    T& Get() {
        std::scoped_lock lock(m_mutex);
        ThrowIfFaulted();
        return *m_value;
    }

private:
    std::optional<T> m_value;
};

template <>
class State<void> final : public StateBase {
public:
    bool TrySetResult() {
        return TrySucceed([] {});
    }
    void Get() {
        std::scoped_lock lock(m_mutex);
        ThrowIfFaulted();
    }
};

// Completes the state when the last producer handle goes away without completing it.
template <class T>
struct Producer {
    std::shared_ptr<State<T>> state;
    ~Producer() {
        if (state) state->Abandon();
    }
};

template <class T>
class PromiseBase {
public:
    PromiseBase() : m_state(std::make_shared<State<T>>()) {}
    ~PromiseBase() {
        if (m_state) m_state->Abandon();  // destroyed while suspended: never completes
    }
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> r_self) noexcept {
            // The frame goes first (its locals are released), then the waiters resume.
            auto& promise = r_self.promise();
            auto state = std::move(promise.m_state);
            auto outcome = std::move(promise.m_outcome);
            r_self.destroy();
            outcome(*state);
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() {
        auto error = std::current_exception();
        m_outcome = [error](State<T>& r_state) { r_state.TrySetException(error); };
    }

protected:
    template <class>
    friend class Task;
    std::shared_ptr<State<T>> m_state;
    std::function<void(State<T>&)> m_outcome;
};

template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<State<T>> r_state) : m_state(std::move(r_state)) {}
    bool await_ready() const { return m_state->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> r_handle) {
        auto state = m_state;  // this awaiter lives in the frame, which may be destroyed below
        Continuation continuation(r_handle);
        switch (state->AddContinuation(continuation)) {
            case StateBase::Added::Waiting:
                return true;
            case StateBase::Added::AlreadyCompleted:
                continuation.Release();  // completed meanwhile: resume at once
                return false;
            case StateBase::Added::Abandoned:
                break;  // can never resume: the continuation destroys the routine's frame
        }
        return true;
    }
    decltype(auto) await_resume() {
        if constexpr (std::is_void_v<T>)
            m_state->Get();
        else
            return std::move(m_state->Get());
    }

private:
    std::shared_ptr<State<T>> m_state;
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using ValueType = T;

    struct promise_type : detail::PromiseBase<T> {
        Task get_return_object() { return Task(this->m_state); }
        template <class U>
        void return_value(U&& r_value) {
            this->m_outcome = [value = T(std::forward<U>(r_value))](detail::State<T>& r_state) mutable {
                r_state.TrySetResult(std::move(value));
            };
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::State<T>> r_state) : m_state(std::move(r_state)) {}

    static Task FromResult(T r_value) {
        auto state = std::make_shared<detail::State<T>>();
        state->TrySetResult(std::move(r_value));
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr r_error) {
        auto state = std::make_shared<detail::State<T>>();
        state->TrySetException(std::move(r_error));
        return Task(std::move(state));
    }

    bool valid() const { return m_state != nullptr; }
    bool IsCompleted() const { return m_state && m_state->IsCompleted(); }
    bool IsFaulted() const { return m_state && m_state->status() == detail::StateBase::Status::Faulted; }
    bool IsAbandoned() const { return m_state && m_state->status() == detail::StateBase::Status::Abandoned; }
    // The result, or the exception rethrown; TaskNotCompleted while pending.
    T& Result() const { return m_state->Get(); }
    std::exception_ptr Exception() const { return m_state ? m_state->Exception() : nullptr; }

    // Runs r_callback (with this task) when the task completes, with the same resumption rule as
    // an awaiting routine; at once when it already has.
    void ContinueWith(std::function<void(const Task&)> r_callback) const {
        detail::Continuation continuation([task = *this, callback = std::move(r_callback)] { callback(task); });
        if (m_state->AddContinuation(continuation) == detail::StateBase::Added::AlreadyCompleted) continuation.Run();
    }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(m_state); }

private:
    std::shared_ptr<detail::State<T>> m_state;
};

template <>
class [[nodiscard]] Task<void> {
public:
    using ValueType = void;

    struct promise_type : detail::PromiseBase<void> {
        Task get_return_object() { return Task(this->m_state); }
        void return_void() {
            this->m_outcome = [](detail::State<void>& r_state) { r_state.TrySetResult(); };
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::State<void>> r_state) : m_state(std::move(r_state)) {}

    static Task CompletedTask() {
        auto state = std::make_shared<detail::State<void>>();
        state->TrySetResult();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr r_error) {
        auto state = std::make_shared<detail::State<void>>();
        state->TrySetException(std::move(r_error));
        return Task(std::move(state));
    }

    bool valid() const { return m_state != nullptr; }
    bool IsCompleted() const { return m_state && m_state->IsCompleted(); }
    bool IsFaulted() const { return m_state && m_state->status() == detail::StateBase::Status::Faulted; }
    bool IsAbandoned() const { return m_state && m_state->status() == detail::StateBase::Status::Abandoned; }
    void Result() const { m_state->Get(); }
    std::exception_ptr Exception() const { return m_state ? m_state->Exception() : nullptr; }

    void ContinueWith(std::function<void(const Task&)> r_callback) const {
        detail::Continuation continuation([task = *this, callback = std::move(r_callback)] { callback(task); });
        if (m_state->AddContinuation(continuation) == detail::StateBase::Added::AlreadyCompleted) continuation.Run();
    }

    detail::TaskAwaiter<void> operator co_await() const { return detail::TaskAwaiter<void>(m_state); }

private:
    std::shared_ptr<detail::State<void>> m_state;
};

// The producer side of a task. Copies share one task; when the last copy goes away without
// completing it, the task is abandoned and the routines waiting on it are destroyed.
template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : m_producer(std::make_shared<detail::Producer<T>>()) {
        m_producer->state = std::make_shared<detail::State<T>>();
    }
    Task<T> task() const { return Task<T>(m_producer->state); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U r_value) const {
        return m_producer->state->TrySetResult(std::move(r_value));
    }
    template <class U = T>
    requires(std::is_void_v<U>) bool TrySetResult() const { return m_producer->state->TrySetResult(); }
    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U r_value) const {
        if (!TrySetResult(std::move(r_value))) throw TaskAlreadyCompleted();
    }
    template <class U = T>
    requires(std::is_void_v<U>) void SetResult() const {
        if (!TrySetResult()) throw TaskAlreadyCompleted();
    }
    bool TrySetException(std::exception_ptr r_error) const { return m_producer->state->TrySetException(r_error); }
    void SetException(std::exception_ptr r_error) const {
        if (!TrySetException(std::move(r_error))) throw TaskAlreadyCompleted();
    }
    bool IsCompleted() const { return m_producer->state->IsCompleted(); }

private:
    std::shared_ptr<detail::Producer<T>> m_producer;
};

}  // namespace core
