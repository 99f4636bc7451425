#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "platform/sockets/IpEndPoint.h"

namespace platform::sockets {

// A UDP socket on the process's I/O threads, neither bound nor connected by the host: its first
// send binds it to a free local port. Every operation may be called from any thread; receive
// completions run on an I/O thread. Error codes are Windows Sockets numbers.
class DatagramSocket : public std::enable_shared_from_this<DatagramSocket> {
public:
    struct Received {
        std::int32_t error = 0;
        std::size_t bytes = 0;   // what was stored in the buffer
        bool truncated = false;  // the datagram was longer than the buffer
        IpEndPoint sender;
    };
    using ReceiveHandler = std::function<void(const Received& r_received)>;

    // A socket of the family; none with *r_error set when the system refuses one.
    static std::shared_ptr<DatagramSocket> Open(bool r_v6, std::int32_t* r_error);
    ~DatagramSocket();
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Sends one datagram, blocking; the bytes sent, or -1 with *r_error set.
    std::int64_t SendTo(std::span<const std::uint8_t> r_data, const IpEndPoint& r_remote, std::int32_t* r_error);
    // One datagram into r_buffer, which must stay valid until the handler runs.
    void AsyncReceiveFrom(std::span<std::uint8_t> r_buffer, ReceiveHandler r_done);
    // Pending receives complete with 995.
    std::int32_t Close();
    // The local port once bound (0 before the first send).
    std::uint16_t LocalPort() const;

private:
    struct State;
    explicit DatagramSocket(std::unique_ptr<State> r_state);
    std::unique_ptr<State> m_state;
};

}  // namespace platform::sockets
