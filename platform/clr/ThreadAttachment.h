#pragma once

namespace platform::clr {

class Domain;

// Keeps the calling thread attached to the runtime for one scope: for one-off calls from threads
// the host does not own (I/O completions, Java callbacks). Detaches at the end only when it was
// the one that attached. Not to be moved to another thread.
class ThreadAttachment {
public:
    explicit ThreadAttachment(Domain& r_domain);
    ~ThreadAttachment() {
        if (m_attached) Detach();
    }
    ThreadAttachment(const ThreadAttachment&) = delete;
    ThreadAttachment& operator=(const ThreadAttachment&) = delete;

    bool attachedHere() const noexcept { return m_attached; }

private:
    void Detach();

    Domain& m_domain;
    bool m_attached;
};

}  // namespace platform::clr
