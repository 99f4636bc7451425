#pragma once

#include "platform/clr/Domain.h"

namespace platform::clr {

// Keeps the calling thread attached to the runtime for one scope: for one-off calls from threads
// the host does not own (I/O completions, Java callbacks). Detaches at the end only when it was
// the one that attached. Not to be moved to another thread.
class ThreadAttachment {
public:
    // Inline: a lease, taken on every guarded call, makes one; a thread attached for good asks
    // the domain nothing.
    explicit ThreadAttachment(Domain& r_domain)
        : m_domain(r_domain), m_attached(!r_domain.AttachedForGood() && r_domain.AttachCurrentThread()) {}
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
