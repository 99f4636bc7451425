#include "core/dispatch/GameThreadSingleton.h"

#include <cmath>
#include <limits>

#include "core/async/Task.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace VORODE {
namespace {

constexpr int kPassMilliseconds = 200;

std::mutex g_sleeperLock;
std::shared_ptr<platform::clock::Sleeper> g_sleeper;

std::shared_ptr<platform::clock::Sleeper> CheckerSleeper() {
    std::scoped_lock lock(g_sleeperLock);
    if (g_sleeper) return g_sleeper;
    // The real sleeper is a process-lifetime object; the shared_ptr must not delete it.
    return std::shared_ptr<platform::clock::Sleeper>(&platform::clock::RealSleeper(), [](auto*) {});
}

// (int)(seconds * 1000f) with .NET's float arithmetic, saturating instead of undefined.
int SecondsToMilliseconds(float r_seconds) {
    float ms = r_seconds * 1000.0f;
    if (std::isnan(ms)) return 0;
    if (ms >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (ms <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(ms);  // truncates toward zero
}

// Lets core::Task post resumptions of routines completed off the main thread.
bool PostToMainThread(std::function<void()> r_work) {
    GameThreadSingleton* live = GameThreadSingleton::TryInstance();
    if (live == nullptr) return false;
    live->RunOnMainThread(std::move(r_work));
    return true;
}

const bool g_posterInstalled = [] {
    core::detail::SetMainThreadPoster(&PostToMainThread);
    return true;
}();

// The queue's stub node: never runs.
class StubArgs final : public GameThreadMainThreadArgs {
protected:
    void RunMethod() override {}
};

}  // namespace

// Intrusive multi-producer single-consumer FIFO (Vyukov): a producer links its node with one atomic
// exchange, the main thread unlinks from the other end. Each queued node holds a reference to
// itself (m_queued) that the consumer takes over, so the queue owns what it holds without
// allocating anything of its own.
struct GameThreadSingleton::Queue {
    enum class Pop { Item, Empty, Busy };

    Queue() : head(&stub), tail(&stub) {}
    ~Queue() {
        GameThreadMainThreadArgs* node = nullptr;
        for (;;) {
            Pop result = TryPop(node);
            if (result == Pop::Item) {
                node->m_queued.reset();
                continue;
            }
            if (result == Pop::Empty) break;
            std::this_thread::yield();
        }
    }

    void Push(GameThreadMainThreadArgs* r_node) {
        r_node->m_next.store(nullptr, std::memory_order_relaxed);
        GameThreadMainThreadArgs* previous = head.exchange(r_node, std::memory_order_acq_rel);
        previous->m_next.store(r_node, std::memory_order_release);
    }

    // Busy means a producer has claimed its place but not linked it yet: the queue is not empty,
    // and the consumer waits a moment so that order is kept.
    Pop TryPop(GameThreadMainThreadArgs*& r_out) {
        GameThreadMainThreadArgs* first = tail;
        GameThreadMainThreadArgs* next = first->m_next.load(std::memory_order_acquire);
        if (first == &stub) {
            if (next == nullptr) return head.load(std::memory_order_acquire) == &stub ? Pop::Empty : Pop::Busy;
            tail = next;
            first = next;
            next = next->m_next.load(std::memory_order_acquire);
        }
        if (next != nullptr) {
            tail = next;
            r_out = first;
            return Pop::Item;
        }
        if (first != head.load(std::memory_order_acquire)) return Pop::Busy;
        Push(&stub);
        next = first->m_next.load(std::memory_order_acquire);
        if (next != nullptr) {
            tail = next;
            r_out = first;
            return Pop::Item;
        }
        return Pop::Busy;
    }

    std::atomic<GameThreadMainThreadArgs*> head;
    GameThreadMainThreadArgs* tail;
    StubArgs stub;
};

void GameThreadMainThreadArgs::SetOnRun(std::function<void(GameThreadMainThreadArgs&)> r_onRun) {
    std::scoped_lock lock(m_onRunLock);
    m_onRun = std::move(r_onRun);
    m_hasOnRun.store(static_cast<bool>(m_onRun), std::memory_order_release);
}

void GameThreadMainThreadArgs::Run() {
    if (!enable()) return;
    RunMethod();
    if (m_hasOnRun.load(std::memory_order_acquire)) {
        std::function<void(GameThreadMainThreadArgs&)> onRun;
        {
            std::scoped_lock lock(m_onRunLock);
            onRun = m_onRun;
        }
        if (onRun) onRun(*this);
    }
}

GameThreadSingleton::GameThreadSingleton() : m_queueMainThreadArgs(std::make_unique<Queue>()) {
    (void)g_posterInstalled;
}

GameThreadSingleton::~GameThreadSingleton() { OnRetire(); }

void GameThreadSingleton::OnRetire() {
    std::jthread checker;
    {
        std::scoped_lock lock(m_lock);
        checker = std::move(m_checker);
    }
    if (checker.joinable()) {
        checker.request_stop();
        checker.join();
    }
}

void GameThreadSingleton::SetCheckerSleeper(std::shared_ptr<platform::clock::Sleeper> r_sleeper) {
    std::scoped_lock lock(g_sleeperLock);
    g_sleeper = std::move(r_sleeper);
}

void GameThreadSingleton::Enqueue(const std::shared_ptr<GameThreadMainThreadArgs>& r_args) {
    r_args->m_queued = r_args;
    m_queueMainThreadArgs->Push(r_args.get());
}

std::shared_ptr<GameThreadMainThreadArgs> GameThreadSingleton::RunOnMainThread(
    std::function<void(const std::any&)> r_action, std::any r_arg) {
    auto args = std::make_shared<GameThreadActionArgs>(std::move(r_action), std::move(r_arg));
    Enqueue(args);
    return args;
}

std::shared_ptr<GameThreadMainThreadArgs> GameThreadSingleton::RunOnMainThread(std::function<void()> r_action) {
    auto args = std::make_shared<GameThreadClosureArgs>(std::move(r_action));
    Enqueue(args);
    return args;
}

void GameThreadSingleton::OnUpdate() {
    Singleton::OnUpdate();
    GameThreadMainThreadArgs* node = nullptr;
    for (;;) {
        Queue::Pop result = m_queueMainThreadArgs->TryPop(node);
        if (result == Queue::Pop::Empty) return;
        if (result == Queue::Pop::Busy) {
            std::this_thread::yield();
            continue;
        }
        // Not guarded: an exception ends this drain; what is still queued runs next frame.
        std::shared_ptr<GameThreadMainThreadArgs> owned = std::move(node->m_queued);
        owned->Run();
    }
}

void GameThreadSingleton::DelayToDo(const void* r_class, float r_delayTime, std::function<void()> r_action,
                                    std::string_view r_tag) {
    AddDelay(r_class, SecondsToMilliseconds(r_delayTime), std::move(r_action), r_tag);
}

void GameThreadSingleton::DelayToDo(const void* r_class, int r_miniSecond, std::function<void()> r_action,
                                    std::string_view r_tag) {
    AddDelay(r_class, r_miniSecond, std::move(r_action), r_tag);
}

void GameThreadSingleton::AddDelay(const void* r_class, int r_miniSecond, std::function<void()> r_action,
                                   std::string_view r_tag) {
    std::jthread finished;  // a checker that has ended, joined outside the lock
    {
        std::scoped_lock lock(m_lock);
        if (!r_tag.empty()) {
            GameThreadDelayKey key{r_class, std::string(r_tag)};
            // A key that is still held (pending, or run and not yet removed) drops the request.
            if (!m_dicDelayArgs.Contains(key))
                m_dicDelayArgs.TryAdd(std::move(key),
                                      std::make_shared<GameThreadDelayEmptyArgs>(std::move(r_action), r_miniSecond));
        } else {
            m_listDelayArgs.push_back(std::make_shared<GameThreadDelayEmptyArgs>(std::move(r_action), r_miniSecond));
        }
        if (!m_threadCheckDelayToDo) {
            m_threadCheckDelayToDo = true;
            finished = std::move(m_checker);
            m_checker = std::jthread(
                [this, sleeper = CheckerSleeper()](std::stop_token r_stop) { CheckerLoop(r_stop, sleeper); });
        }
    }
}

void GameThreadSingleton::CancelDelayToDo(const void* r_class, std::string_view r_tag) {
    if (r_tag.empty()) return;
    std::scoped_lock lock(m_lock);
    GameThreadDelayKey key{r_class, std::string(r_tag)};
    if (auto* entry = m_dicDelayArgs.Find(key)) {
        (*entry)->Cancel();
        m_dicDelayArgs.Remove(key);
    }
}

void GameThreadSingleton::CheckerLoop(std::stop_token r_stop, std::shared_ptr<platform::clock::Sleeper> r_sleeper) {
    for (;;) {
        if (r_stop.stop_requested()) break;
        if (!CheckerPass(true)) return;
        if (!r_sleeper->SleepFor(std::chrono::milliseconds(kPassMilliseconds), r_stop)) break;
    }
    std::scoped_lock lock(m_lock);
    m_threadCheckDelayToDo = false;
}

void GameThreadSingleton::NoteHold(platform::clock::SteadyTime r_since) {
    auto held =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - r_since).count();
    std::int64_t longest = m_longestHoldNs.load(std::memory_order_relaxed);
    while (held > longest && !m_longestHoldNs.compare_exchange_weak(longest, held, std::memory_order_relaxed)) {
    }
}

bool GameThreadSingleton::CheckerPass(bool r_endWhenIdle) {
    std::unique_lock lock(m_lock);
    auto heldSince = std::chrono::steady_clock::now();
    // The emptiness test and the clearing of the handle happen under the one lock, so a request
    // made at any moment is either seen by this checker or starts a new one.
    if (m_listDelayArgs.empty() && m_dicDelayArgs.empty()) {
        if (r_endWhenIdle) m_threadCheckDelayToDo = false;
        NoteHold(heldSince);
        return false;
    }

    // Entries finished in an earlier pass leave now; untagged entries can't be cancelled, so these
    // are exactly the ones the newest-first walk would remove.
    std::erase_if(m_listDelayArgs, [](const auto& r_entry) { return !r_entry->enable(); });
    // Newest first. Requests made while the lock is released for an action are appended above
    // the walk's index and wait for the next pass.
    for (std::size_t i = m_listDelayArgs.size(); i-- > 0;) {
        std::shared_ptr<GameThreadDelayArgs> entry = m_listDelayArgs[i];
        if (entry->enable()) {
            if (entry->miniSecond <= 0) NoteHold(heldSince);
            Step(*entry, lock);
            if (entry->miniSecond <= 0) heldSince = std::chrono::steady_clock::now();
        }
    }

    m_keySnapshot.clear();
    m_dicDelayArgs.AppendKeys(m_keySnapshot);
    for (const auto& key : m_keySnapshot) {
        auto* found = m_dicDelayArgs.Find(key);
        if (found == nullptr) continue;
        std::shared_ptr<GameThreadDelayArgs> entry = *found;
        if (!entry->enable()) {
            m_dicDelayArgs.Remove(key);
            continue;
        }
        if (entry->miniSecond <= 0) NoteHold(heldSince);
        Step(*entry, lock);
        if (entry->miniSecond <= 0) heldSince = std::chrono::steady_clock::now();
    }
    NoteHold(heldSince);
    return true;
}

void GameThreadSingleton::Step(GameThreadDelayArgs& r_entry, std::unique_lock<std::mutex>& r_lock) {
    if (r_entry.miniSecond > 0) {
        r_entry.miniSecond -= kPassMilliseconds;
        return;
    }
    // Due: run with the lock released, so the action may itself ask for or cancel delayed calls
    // and other threads are not held up.
    std::function<void()> action = r_entry.TakeAction();
    r_lock.unlock();
    if (action) {
        try {
            action();
        } catch (...) {
            auto error = std::current_exception();
            platform::log::Error(core::ExceptionMessage(error) + "\n" + core::ExceptionStackTrace(error));
        }
        action = nullptr;  // the closure's captures go before the lock is taken again
    }
    r_lock.lock();
    r_entry.Dispose();
}

std::size_t GameThreadSingleton::PendingDelayCount() const {
    std::scoped_lock lock(m_lock);
    return m_listDelayArgs.size() + m_dicDelayArgs.size();
}

bool GameThreadSingleton::CheckerRunning() const {
    std::scoped_lock lock(m_lock);
    return m_threadCheckDelayToDo;
}

void GameThreadSingleton::RunCheckerPassForTesting() { CheckerPass(false); }

std::chrono::nanoseconds GameThreadSingleton::TakeLongestLockHold() {
    return std::chrono::nanoseconds(m_longestHoldNs.exchange(0, std::memory_order_relaxed));
}

}  // namespace VORODE
