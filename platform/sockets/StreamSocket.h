#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/sockets/IpEndPoint.h"

namespace platform::sockets {

// A TCP client socket on the process's I/O threads. Every operation may be called from any
// thread; completions run on an I/O thread and are never called inline from the initiating call.
// Send handlers run on the thread kept for outcomes, one at a time in the order the sends
// finished, so that a slow one holds up no read.
// Error codes are Windows Sockets numbers (SocketErrorNumber.h).
//
// Sends are queued and written one after another, each whole: a stream socket may take a buffer
// in several pieces, and two writes in flight would interleave them on the wire. A write that has
// not finished within the send time-out fails with TimedOut and shuts the socket down, because
// the peer may have got part of it and the stream can no longer be trusted; the sends queued
// behind it fail too.
class StreamSocket : public std::enable_shared_from_this<StreamSocket> {
public:
    using ConnectHandler = std::function<void(std::int32_t r_error)>;
    using ReceiveHandler = std::function<void(std::int32_t r_error, std::size_t r_bytes)>;
    using Buffer = std::shared_ptr<const std::vector<std::uint8_t>>;
    using SendHandler = std::function<void(std::int32_t r_error, const Buffer& r_buffer)>;

    // A socket of the family; none with *r_error set when the system refuses one.
    static std::shared_ptr<StreamSocket> Open(bool r_v6, std::int32_t* r_error);
    ~StreamSocket();
    StreamSocket(const StreamSocket&) = delete;
    StreamSocket& operator=(const StreamSocket&) = delete;

    void SetSendTimeout(std::chrono::milliseconds r_timeout);

    void AsyncConnect(const IpEndPoint& r_remote, ConnectHandler r_done);
    // Reads what has arrived into the buffers, filling them in turn, at most their total size; 0
    // bytes with code 0 means the peer closed. The buffers' memory must stay valid until the
    // handler runs (the list itself need not).
    void AsyncReceive(std::span<const std::span<std::uint8_t>> r_buffers, ReceiveHandler r_done);
    // Queues the whole buffer; the socket keeps it (no copy) until the handler has run.
    void AsyncSend(Buffer r_buffer, SendHandler r_done);

    // Both directions; the code of the failure (10057 when the socket never connected).
    std::int32_t Shutdown();
    // Closes the socket; pending operations complete with 995.
    std::int32_t Close();
    // Open and connected as far as the system knows (a peer's close is seen only on the next
    // failed operation).
    bool IsConnected() const;
    // The local end's port (0 before connecting).
    std::uint16_t LocalPort() const;
    // Bytes received and not yet read (0 when the system can't tell).
    std::size_t Available() const;

private:
    struct State;
    explicit StreamSocket(std::unique_ptr<State> r_state);
    void WriteNext(std::unique_lock<std::mutex>& r_lock);
    void OnWritten(std::uint64_t r_serial, const std::error_code& r_error);
    void OnWriteTimedOut(std::uint64_t r_serial);

    std::unique_ptr<State> m_state;
};

}  // namespace platform::sockets
