#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "net/SocketReceiverName.h"
#include "net/SocketReceivers.h"
#include "net/SocketTag.h"

namespace VORODE::SOCKET {

// What both kinds of tagged cell keep: the game's tag and the receivers, and the one way of
// telling them about an event. The tag is read on I/O threads (TCP send outcomes, log lines), so
// it is kept under a lock of its own.
template <class TTAG, class Receiver>
class TaggedReceivers {
public:
    TTAG tag() const {
        std::scoped_lock lock(m_tagMutex);
        return m_tag;
    }
    void SetTag(TTAG r_tag) {
        std::scoped_lock lock(m_tagMutex);
        m_tag = std::move(r_tag);
    }
    void Register(std::shared_ptr<Receiver> r_receiver) { m_receivers.Register(std::move(r_receiver)); }
    void UnRegister(const std::shared_ptr<Receiver>& r_receiver) { m_receivers.UnRegister(r_receiver); }

    // r_msg, ", tag = " and the tag's text.
    std::string Tagged(std::string_view r_msg) const {
        std::string text(r_msg);
        text += ", tag = ";
        text += SocketTagText(tag());
        return text;
    }

    // One pass over the receivers with the current tag: r_call(receiver, tag); a receiver that
    // throws is reported through r_logError with r_prefix and its class name.
    template <class Call, class LogError>
    void Notify(std::string_view r_prefix, Call&& r_call, LogError&& r_logError) const {
        const TTAG current = tag();
        m_receivers.Pass([&](Receiver& r_receiver) { r_call(r_receiver, current); },
                         [&](Receiver& r_receiver, const std::exception_ptr& r_error) {
                             r_logError(SocketReceiverFailure(r_prefix, r_receiver.FullTypeName(), r_error));
                         });
    }

private:
    mutable std::mutex m_tagMutex;
    TTAG m_tag{};
    SocketReceivers<Receiver> m_receivers;
};

}  // namespace VORODE::SOCKET
