#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace VORODE::SOCKET {

// The receivers of a tagged socket cell, in order of registration, each at most once. The cell
// holds them (the game owns them, but a receiver must not vanish while a cell can still call
// it). Send outcomes reach the list on I/O threads while the main thread registers, so every read
// of the list takes the lock and every receiver is called without it.
template <class Receiver>
class SocketReceivers {
public:
    void Register(std::shared_ptr<Receiver> r_receiver) {
        if (!r_receiver) return;
        std::scoped_lock lock(m_mutex);
        if (std::find(m_receivers.begin(), m_receivers.end(), r_receiver) != m_receivers.end()) return;
        m_receivers.push_back(std::move(r_receiver));
    }

    void UnRegister(const std::shared_ptr<Receiver>& r_receiver) {
        if (!r_receiver) return;
        std::scoped_lock lock(m_mutex);
        auto found = std::find(m_receivers.begin(), m_receivers.end(), r_receiver);
        if (found != m_receivers.end()) m_receivers.erase(found);
    }

    std::size_t Count() const {
        std::scoped_lock lock(m_mutex);
        return m_receivers.size();
    }

    // One notification pass: the last registered first, reading the list afresh at every
    // position, so that a receiver removed during the pass is not called after its removal and
    // one added during it is first called in the next pass. r_call(receiver) runs unlocked; what
    // it throws goes to r_failed(receiver, error) and the pass goes on.
    template <class Call, class Failed>
    void Pass(Call&& r_call, Failed&& r_failed) const {
        std::size_t position;
        {
            std::scoped_lock lock(m_mutex);
            if (m_receivers.empty()) return;
            position = m_receivers.size();
        }
        while (position-- > 0) {
            std::shared_ptr<Receiver> receiver;
            {
                std::scoped_lock lock(m_mutex);
                if (position >= m_receivers.size()) continue;
                receiver = m_receivers[position];
            }
            if (!receiver) continue;
            try {
                r_call(*receiver);
            } catch (...) {
                r_failed(*receiver, std::current_exception());
            }
        }
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Receiver>> m_receivers;
};

}  // namespace VORODE::SOCKET
