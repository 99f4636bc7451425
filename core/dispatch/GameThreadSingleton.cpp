#include "core/dispatch/GameThreadSingleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/async/Task.h"
#include "core/async/ThreadStartHook.h"
#include "core/util/Exception.h"
#include "platform/clock/SleeperSlot.h"
#include "platform/log/Log.h"

namespace VORODE {
namespace {

constexpr int kPassMilliseconds = 200;

platform::clock::SleeperSlot& CheckerSleepers() {
    static platform::clock::SleeperSlot slot;
    return slot;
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

std::int64_t QueueStamp() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<std::uint64_t> g_nextQueueId{1};

}  // namespace

// Main-thread queue: one single-producer lane per posting thread, merged by the main thread.
//
// Why lanes: with one shared list every post pays a contended atomic on the list's end plus a
// store into the previous poster's node, two cache lines bouncing between cores per call. Here a
// poster writes only its own lane (an entry in its current segment and its own tail counter), so
// posts from different threads never touch a common cache line.
//
// Lanes: a lane is a chain of fixed-size segments of (time stamp, call) entries. Its poster
// fills the entry at its tail and publishes it by raising `tail` (release); the main thread
// reads up to the tail it has seen and moves each call out. A used-up segment goes back to its
// lane as the single spare that the poster takes before allocating, so in steady traffic the
// queue allocates nothing of its own (the call's shared block is the only allocation of a post).
// A thread leases a lane on its first post to this queue (cached in a thread_local with the
// queue's id, never its address, which may be reused); the lease is given back when the thread
// ends and the lane, with whatever it still holds, passes to the next new thread, whose posts
// come after the old thread's in every sense (the hand-over synchronises them). A lane is shared
// by the queue and its leasing thread (`refs`): a thread that ends after the queue is gone frees
// the lane, one that ends before leaves it to the queue.
//
// Order: each entry carries steady_clock time taken inside RunOnMainThread. Within a lane calls
// keep their posting order. Across lanes the main thread runs calls in time-stamp order, and
// takes care that a call is never run before an earlier-stamped call that it could merely not
// see yet: one lane's tail may be read before another thread's post lands and a later lane's
// tail after a post that followed it. So the drain works in rounds; each round reads every
// lane's tail. A call seen in round k becomes runnable in round k+1: whatever was posted before
// it (returned from RunOnMainThread before its post began) happens-before its publication and
// so is visible to every read of round k+1. Calls seen for the first time in a round are not yet
// runnable, and the earliest stamp among them (`horizon`) bounds the runnable ones that may run
// in that round, since any of them could precede a runnable call with a later stamp. So if A's
// post returned before B's began (with the two threads synchronised in between), A has the
// earlier stamp and runs first; calls with no such order between them may run either way round.
// (This needs steady_clock to tick between two such posts; it counts nanoseconds here.) A post
// is invisible until it is complete, so the main thread never waits for a poster: one that
// stalls halfway holds back nothing, and its call, not yet posted, may run after later ones.
// A drain ends at a round that sees nothing left; calls posted while it runs, from any thread or
// from its own calls, are picked up by its later rounds.
//
// The main thread moves a call out of its entry before running it, so a throwing call ends the
// drain with the queue consistent and what is left runs next frame. The drain allocates nothing
// once its candidate list has reached the number of lanes.
struct GameThreadSingleton::Queue {
    static constexpr std::size_t kSegmentEntries = 512;

    struct Entry {
        std::int64_t stamp = 0;
        std::shared_ptr<GameThreadMainThreadArgs> call;
    };

    struct Segment {
        std::atomic<Segment*> next{nullptr};
        Entry entries[kSegmentEntries];
    };

    struct alignas(64) Lane {
        Lane() : tailSegment(new Segment), headSegment(tailSegment), cursorSegment(tailSegment) {}
        ~Lane() {
            for (Segment* s = headSegment; s != nullptr;) {
                Segment* next = s->next.load(std::memory_order_relaxed);
                delete s;
                s = next;
            }
            delete spare.load(std::memory_order_relaxed);
        }

        // Poster's side (the thread holding the lease).
        std::atomic<std::uint64_t> tail{0};
        Segment* tailSegment;
        std::uint64_t postCount = 0;  // the poster's own copy of tail
        std::uint64_t tailSegmentBase = 0;

        // Shared bookkeeping.
        alignas(64) std::atomic<Segment*> spare{nullptr};
        std::atomic<bool> leased{true};
        std::atomic<int> refs{2};  // the queue and the leasing thread
        Lane* nextLane = nullptr;  // fixed before the lane is published

        // Main thread's side.
        alignas(64) std::uint64_t head = 0;  // calls taken
        std::uint64_t runnable = 0;          // calls seen before the last round
        std::uint64_t seen = 0;              // calls seen by the last round
        Segment* headSegment;
        std::uint64_t headSegmentBase = 0;
        Segment* cursorSegment;  // for reading stamps past the head
        std::uint64_t cursorSegmentBase = 0;
    };

    struct Candidate {
        Lane* lane;
        std::int64_t stamp;  // of the lane's head entry
    };

    // A thread's lease on one lane of one queue; given back when the thread ends.
    struct Lease {
        std::uint64_t queueId = 0;
        Lane* lane = nullptr;
        ~Lease() { Release(); }
        void Release() {
            if (lane == nullptr) return;
            lane->leased.store(false, std::memory_order_release);
            if (lane->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete lane;
            lane = nullptr;
            queueId = 0;
        }
    };

    Queue() : id(g_nextQueueId.fetch_add(1, std::memory_order_relaxed)) { candidates.reserve(16); }
    ~Queue() {
        for (Lane* lane = lanes.load(std::memory_order_acquire); lane != nullptr;) {
            Lane* next = lane->nextLane;
            // Drop what was never taken; the calls' captures go now, not when the thread ends.
            while (lane->head < lane->tail.load(std::memory_order_acquire)) TakeHead(*lane);
            if (lane->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete lane;
            lane = next;
        }
    }

    Lane& LeaseLane() {
        thread_local Lease t_lease;
        if (t_lease.queueId == id) return *t_lease.lane;
        t_lease.Release();
        Lane* lane = nullptr;
        for (Lane* l = lanes.load(std::memory_order_acquire); l != nullptr; l = l->nextLane) {
            bool free = false;
            if (!l->leased.load(std::memory_order_relaxed) &&
                l->leased.compare_exchange_strong(free, true, std::memory_order_acquire)) {
                l->refs.fetch_add(1, std::memory_order_relaxed);
                lane = l;
                break;
            }
        }
        if (lane == nullptr) {
            lane = new Lane;
            Lane* first = lanes.load(std::memory_order_relaxed);
            do {
                lane->nextLane = first;
            } while (!lanes.compare_exchange_weak(first, lane, std::memory_order_release, std::memory_order_relaxed));
        }
        t_lease.queueId = id;
        t_lease.lane = lane;
        return *lane;
    }

    void Push(const std::shared_ptr<GameThreadMainThreadArgs>& r_call) {
        Lane& lane = LeaseLane();
        std::int64_t stamp = QueueStamp();
        std::uint64_t index = lane.postCount;
        if (index - lane.tailSegmentBase == kSegmentEntries) {
            Segment* fresh = lane.spare.exchange(nullptr, std::memory_order_acquire);
            if (fresh == nullptr) fresh = new Segment;
            lane.tailSegment->next.store(fresh, std::memory_order_release);
            lane.tailSegment = fresh;
            lane.tailSegmentBase = index;
        }
        Entry& entry = lane.tailSegment->entries[index - lane.tailSegmentBase];
        entry.stamp = stamp;
        entry.call = r_call;
        lane.postCount = index + 1;
        lane.tail.store(index + 1, std::memory_order_release);
    }

    // Main thread: the head entry (the lane must hold one). A full head segment is left only
    // when its first entry is taken, so the head may sit in the next one.
    static Entry& HeadEntry(Lane& r_lane) {
        std::size_t offset = r_lane.head - r_lane.headSegmentBase;
        if (offset == kSegmentEntries) return r_lane.headSegment->next.load(std::memory_order_acquire)->entries[0];
        return r_lane.headSegment->entries[offset];
    }

    // Main thread: the entry at r_index (past the head, below `seen`; asked for in rising order).
    static Entry& EntryAt(Lane& r_lane, std::uint64_t r_index) {
        if (r_lane.cursorSegmentBase < r_lane.headSegmentBase) {
            r_lane.cursorSegment = r_lane.headSegment;
            r_lane.cursorSegmentBase = r_lane.headSegmentBase;
        }
        while (r_index - r_lane.cursorSegmentBase >= kSegmentEntries) {
            r_lane.cursorSegment = r_lane.cursorSegment->next.load(std::memory_order_acquire);
            r_lane.cursorSegmentBase += kSegmentEntries;
        }
        return r_lane.cursorSegment->entries[r_index - r_lane.cursorSegmentBase];
    }

    // Main thread: moves the head call out (the lane must hold one).
    static std::shared_ptr<GameThreadMainThreadArgs> TakeHead(Lane& r_lane) {
        if (r_lane.head - r_lane.headSegmentBase == kSegmentEntries) {
            Segment* used = r_lane.headSegment;
            r_lane.headSegment = used->next.load(std::memory_order_acquire);
            r_lane.headSegmentBase += kSegmentEntries;
            used->next.store(nullptr, std::memory_order_relaxed);
            delete r_lane.spare.exchange(used, std::memory_order_acq_rel);
        }
        std::size_t offset = r_lane.head - r_lane.headSegmentBase;
        std::shared_ptr<GameThreadMainThreadArgs> call = std::move(r_lane.headSegment->entries[offset].call);
        ++r_lane.head;
        // The lane's entries and calls were written on another core. Fetch the entries well ahead
        // and the call a few places ahead, for writing, as releasing it writes its counts.
        constexpr std::size_t kCallAhead = 4, kEntryAhead = 24;
        if (offset + kEntryAhead < kSegmentEntries)
            __builtin_prefetch(&r_lane.headSegment->entries[offset + kEntryAhead]);
        if (offset + kCallAhead < kSegmentEntries && r_lane.head + kCallAhead <= r_lane.seen) {
            const char* ahead =
                reinterpret_cast<const char*>(r_lane.headSegment->entries[offset + kCallAhead].call.get());
            // The block (allocator header and shared counts before the call, the call, then the
            // next block's header that the free looks at) spans up to four lines.
            for (int line = -1; line < 3; ++line) __builtin_prefetch(ahead + line * 64, 1);
        }
        return call;
    }

    // Main thread: one round's reading of every lane. Returns false when nothing is left.
    bool Round() {
        candidates.clear();
        horizon = std::numeric_limits<std::int64_t>::max();
        bool any = false;
        for (Lane* lane = lanes.load(std::memory_order_acquire); lane != nullptr; lane = lane->nextLane) {
            std::uint64_t tail = lane->tail.load(std::memory_order_acquire);
            lane->runnable = lane->seen;
            if (tail > lane->seen) horizon = std::min(horizon, EntryAt(*lane, lane->seen).stamp);
            lane->seen = tail;
            if (lane->head < lane->seen) any = true;
            if (lane->head < lane->runnable) candidates.push_back({lane, HeadEntry(*lane).stamp});
        }
        return any;
    }

    // Main thread: takes the next call of this round, or none when the round is done.
    std::shared_ptr<GameThreadMainThreadArgs> TakeNext() {
        if (candidates.empty()) return nullptr;
        std::size_t best = 0;
        for (std::size_t i = 1; i < candidates.size(); ++i)
            if (candidates[i].stamp < candidates[best].stamp) best = i;
        if (candidates[best].stamp >= horizon) return nullptr;
        Lane& lane = *candidates[best].lane;
        std::shared_ptr<GameThreadMainThreadArgs> call = TakeHead(lane);
        if (lane.head < lane.runnable) {
            candidates[best].stamp = HeadEntry(lane).stamp;
        } else {
            candidates[best] = candidates.back();
            candidates.pop_back();
        }
        return call;
    }

    const std::uint64_t id;
    std::atomic<Lane*> lanes{nullptr};
    // Main thread's round state.
    std::vector<Candidate> candidates;
    std::int64_t horizon = 0;
};

void GameThreadMainThreadArgs::SetOnRun(std::function<void(GameThreadMainThreadArgs&)> r_onRun) {
    std::shared_ptr<const OnRun> onRun;
    if (r_onRun) onRun = std::make_shared<const OnRun>(std::move(r_onRun));
    m_onRun.store(std::move(onRun), std::memory_order_release);
    m_hasOnRun.store(true, std::memory_order_release);
}

void GameThreadMainThreadArgs::Run() {
    if (!enable()) return;
    RunMethod();
    if (m_hasOnRun.load(std::memory_order_acquire)) {
        // A copy, so that a SetOnRun on another thread meanwhile can't free the callback.
        if (std::shared_ptr<const OnRun> onRun = m_onRun.load(std::memory_order_acquire)) (*onRun)(*this);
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
    CheckerSleepers().Set(std::move(r_sleeper));
}

void GameThreadSingleton::Enqueue(const std::shared_ptr<GameThreadMainThreadArgs>& r_args) {
    m_queueMainThreadArgs->Push(r_args);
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
    Queue& queue = *m_queueMainThreadArgs;
    while (queue.Round()) {
        // Not guarded: an exception ends this drain; what is still queued runs next frame.
        while (std::shared_ptr<GameThreadMainThreadArgs> call = queue.TakeNext()) call->Run();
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
                [this, sleeper = CheckerSleepers().Get()](std::stop_token r_stop) { CheckerLoop(r_stop, sleeper); });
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
    core::ThreadStartHook::Run();  // delayed actions may run interpreted code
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
    // the walk's index and wait for the next pass. Entries are looked at through plain pointers;
    // only a due entry is held by reference, because its action runs with the lock released.
    for (std::size_t i = m_listDelayArgs.size(); i-- > 0;) {
        GameThreadDelayArgs* entry = m_listDelayArgs[i].get();
        if (!entry->enable()) continue;
        if (!entry->SubstactTime(kPassMilliseconds)) continue;
        std::shared_ptr<GameThreadDelayArgs> due = m_listDelayArgs[i];
        NoteHold(heldSince);
        RunDue(*due, lock);
        heldSince = std::chrono::steady_clock::now();
    }

    m_keySnapshot.clear();
    m_dicDelayArgs.AppendKeys(m_keySnapshot);
    for (const auto& key : m_keySnapshot) {
        auto* found = m_dicDelayArgs.Find(key);
        if (found == nullptr) continue;
        GameThreadDelayArgs* entry = found->get();
        if (!entry->enable()) {
            m_dicDelayArgs.Remove(key);
            continue;
        }
        if (!entry->SubstactTime(kPassMilliseconds)) continue;
        std::shared_ptr<GameThreadDelayArgs> due = *found;  // a cancel may drop the map's reference
        NoteHold(heldSince);
        RunDue(*due, lock);
        heldSince = std::chrono::steady_clock::now();
    }
    NoteHold(heldSince);
    return true;
}

void GameThreadSingleton::RunDue(GameThreadDelayArgs& r_entry, std::unique_lock<std::mutex>& r_lock) {
    // Run with the lock released, so the action may itself ask for or cancel delayed calls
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
