#pragma once

#include <string>

namespace GAME {

// The owner of a transfer: progress, the outcome (the empty text meaning success) and whether
// the owner wants the transfer stopped. A listener ignores an outcome after its first.
class IDownloaderListener {
public:
    virtual ~IDownloaderListener() = default;
    virtual void OnUpdate(float r_process) = 0;
    virtual void OnComplete(const std::string& r_exception) = 0;
    virtual bool OnCancel() = 0;
    // The routine running the transfer was destroyed before it had an outcome (the main thread's
    // delays were let go: a restart, or the end of the process). No outcome will come; no code of
    // the owner's waiters may run now either, so an owner lets go of them (they are destroyed,
    // not resumed) instead of keeping them, and itself with them, for good.
    virtual void OnAbandon() {}
};

// Tells a listener OnAbandon when the routine it lives in is destroyed before it disarmed it.
class AbandonNotice {
public:
    explicit AbandonNotice(IDownloaderListener* r_listener) : m_listener(r_listener) {}
    AbandonNotice(const AbandonNotice&) = delete;
    AbandonNotice& operator=(const AbandonNotice&) = delete;
    ~AbandonNotice() {
        if (m_listener != nullptr) m_listener->OnAbandon();
    }
    void Disarm() { m_listener = nullptr; }

private:
    IDownloaderListener* m_listener;
};

}  // namespace GAME
