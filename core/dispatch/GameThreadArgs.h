#pragma once

#include <any>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace VORODE {

class GameThreadSingleton;

// The handle of one queued main-thread call. Any thread may Cancel() it before the main thread
// takes it; a cancel that races with the drain may or may not prevent the call.
//
// Kept small and without a weak self-reference (no enable_shared_from_this): the drain usually
// drops the last reference, and with no weak count besides its own the shared block is released
// with a plain load instead of three contended-line atomics per call.
class GameThreadMainThreadArgs {
public:
    virtual ~GameThreadMainThreadArgs() = default;

    bool enable() const { return m_enable.load(std::memory_order_relaxed); }
    void Cancel() { m_enable.store(false, std::memory_order_relaxed); }
    // Called on the main thread with this handle right after the call has run.
    void SetOnRun(std::function<void(GameThreadMainThreadArgs&)> r_onRun);

protected:
    virtual void RunMethod() = 0;

private:
    friend class GameThreadSingleton;
    void Run();

    using OnRun = std::function<void(GameThreadMainThreadArgs&)>;

    std::atomic<bool> m_enable{true};
    std::atomic<bool> m_hasOnRun{false};  // spares Run() the shared pointer's lock when none is set
    std::atomic<std::shared_ptr<const OnRun>> m_onRun;
};

class GameThreadActionArgs final : public GameThreadMainThreadArgs {
public:
    GameThreadActionArgs(std::function<void(const std::any&)> r_action, std::any r_arg)
        : m_action(std::move(r_action)), m_arg(std::move(r_arg)) {}

protected:
    void RunMethod() override {
        if (m_action) m_action(m_arg);
    }

private:
    std::function<void(const std::any&)> m_action;
    std::any m_arg;
};

// A plain closure with no argument (the host's own callers).
class GameThreadClosureArgs final : public GameThreadMainThreadArgs {
public:
    explicit GameThreadClosureArgs(std::function<void()> r_action) : m_action(std::move(r_action)) {}

protected:
    void RunMethod() override {
        if (m_action) m_action();
    }

private:
    std::function<void()> m_action;
};

// One delayed call, counted down by the checker thread. Its state is touched only under
// GameThreadSingleton's lock.
class GameThreadDelayArgs {
public:
    explicit GameThreadDelayArgs(int r_miniSecond) : miniSecond(r_miniSecond) {}
    virtual ~GameThreadDelayArgs() = default;

    int miniSecond;  // milliseconds still to wait

    // The countdown step of one checker pass: while time is left, r_miniSecond comes off it and
    // the answer is false; once none is left the entry is due (true) and the checker runs it.
    bool SubstactTime(int r_miniSecond) {
        if (miniSecond <= 0) return true;
        miniSecond -= r_miniSecond;
        return false;
    }

protected:
    // The action to run when due, taken out so that it runs outside the lock while a cancel on
    // another thread may dispose the entry.
    virtual std::function<void()> TakeAction() = 0;
    virtual bool enable() const = 0;
    virtual void Cancel() = 0;
    virtual void Dispose() = 0;

private:
    friend class GameThreadSingleton;
};

// The only kind of delayed call: a parameterless action.
class GameThreadDelayEmptyArgs final : public GameThreadDelayArgs {
public:
    GameThreadDelayEmptyArgs(std::function<void()> r_action, int r_miniSecond)
        : GameThreadDelayArgs(r_miniSecond), action(std::move(r_action)) {}

    std::function<void()> action;

protected:
    std::function<void()> TakeAction() override { return std::move(action); }
    // Live while the cancellation source exists and has not been cancelled.
    bool enable() const override { return m_live && !m_cancelled; }
    void Cancel() override {
        if (m_live) m_cancelled = true;
        Dispose();
    }
    void Dispose() override {
        m_live = false;
        action = nullptr;  // let the closure's captures go at once
    }

private:
    bool m_live = true;
    bool m_cancelled = false;
};

// Key of a tagged delayed call: the owner (by identity; may be none) and the tag.
struct GameThreadDelayKey {
    const void* m_class = nullptr;
    std::string m_tag;
};

// Owners compare by identity (two missing owners are the same), tags as exact texts. The hash
// follows the owner alone, so every key without an owner shares one hash value.
struct GameThreadDelayKeyEqualityComparer {
    static bool Equals(const GameThreadDelayKey& r_a, const GameThreadDelayKey& r_b) {
        return r_a.m_class == r_b.m_class && r_a.m_tag == r_b.m_tag;
    }
    static std::size_t Hash(const GameThreadDelayKey& r_key) {
        std::size_t h = reinterpret_cast<std::size_t>(r_key.m_class) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }
};

}  // namespace VORODE
