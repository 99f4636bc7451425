/*
 * Wraps an asio UDP socket whose calls are serialised by a mutex in its state. Sending is done on
 * the caller's thread, while receiving waits for readiness on the shared I/O thread and then reads
 * the datagram directly. A pending receive holds a shared reference to the socket, so the object
 * lives until the handler has run.
 */
#include "platform/sockets/DatagramSocket.h"

#include <sys/socket.h>

#include <cstring>
#include <utility>

#include "platform/sockets/AsioContext.h"
#include "platform/sockets/SocketErrorNumber.h"

namespace platform::sockets {

// As in StreamSocket, every call on the asio socket happens under `mutex`.
struct DatagramSocket::State {
    explicit State(asio::io_context& r_context) : socket(r_context) {}
    mutable std::mutex mutex;
    asio::ip::udp::socket socket;
};

std::shared_ptr<DatagramSocket> DatagramSocket::Open(bool r_v6, std::int32_t* r_error) {
    auto state = std::make_unique<State>(AsioContext::Shared());
    std::error_code error;
    state->socket.open(r_v6 ? asio::ip::udp::v6() : asio::ip::udp::v4(), error);
    if (error) {
        if (r_error) *r_error = SocketErrorNumber(error);
        return nullptr;
    }
    if (r_error) *r_error = kSocketSuccess;
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<DatagramSocket>(new DatagramSocket(std::move(state)));
}

DatagramSocket::DatagramSocket(std::unique_ptr<State> r_state) : m_state(std::move(r_state)) {}

// No lock is needed: pending receives own a reference, so none is left once the destructor runs.
DatagramSocket::~DatagramSocket() {
    std::error_code ignored;
    m_state->socket.close(ignored);
}

std::int64_t DatagramSocket::SendTo(std::span<const std::uint8_t> r_data, const IpEndPoint& r_remote,
                                    std::int32_t* r_error) {
    std::scoped_lock lock(m_state->mutex);
    std::error_code error;
    const std::size_t sent = m_state->socket.send_to(asio::buffer(r_data.data(), r_data.size()),
                                                     ToAsioEndPoint<asio::ip::udp::endpoint>(r_remote), 0, error);
    if (r_error) *r_error = SocketErrorNumber(error);
    // An empty datagram gives 0, which is a success and distinct from -1.
    return error ? -1 : static_cast<std::int64_t>(sent);
}

// Each call delivers one datagram or one error; a caller that wants more calls again. A 1500-byte
// datagram read into a 512-byte buffer gives bytes 512 and truncated true, and the rest of it is
// lost.
void DatagramSocket::AsyncReceiveFrom(std::span<std::uint8_t> r_buffer, ReceiveHandler r_done) {
    std::scoped_lock lock(m_state->mutex);
    // Waits for readability and then reads with recvmsg itself, which tells a datagram cut to the
    // buffer (MSG_TRUNC) from a whole one; asio's own receive hides that.
    m_state->socket.async_wait(
        asio::socket_base::wait_read,
        [self = shared_from_this(), r_buffer, done = std::move(r_done)](const std::error_code& r_error) {
            Received received;
            if (r_error) {
                received.error = SocketErrorNumber(r_error);
                return done(received);
            }
            // Large enough for a sender of either family; recvmsg reports the length it really
            // used in msg_namelen.
            sockaddr_storage from{};
            iovec part{r_buffer.data(), r_buffer.size()};
            msghdr message{};
            message.msg_name = &from;
            message.msg_namelen = sizeof(from);
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            ssize_t got;
            {
                // Held for the check and the read only. The handler is called after its release,
                // since it may call this socket again and the mutex is not recursive.
                std::scoped_lock inner(self->m_state->mutex);
                // Close may have run after the wait succeeded but before this handler got the
                // lock; there is no descriptor to read from then.
                if (!self->m_state->socket.is_open()) {
                    received.error = kSocketOperationAborted;
                    return done(received);
                }
                // Readiness is only a hint, so the read must not block: it would stall the I/O
                // thread with the mutex held.
                got = ::recvmsg(self->m_state->socket.native_handle(), &message, MSG_DONTWAIT);
            }
            if (got < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) {  // taken by nobody else; readiness was spurious
                    // Waits again with the same buffer and handler; the caller notices nothing.
                    return self->AsyncReceiveFrom(r_buffer, done);
                }
                received.error = SocketErrorNumberOfErrno(errno);
                return done(received);
            }
            received.bytes = static_cast<std::size_t>(got);
            received.truncated = (message.msg_flags & MSG_TRUNC) != 0;
            asio::ip::udp::endpoint sender;
            // The endpoint takes the length of the actual address, 16 bytes for IPv4 or 28 for
            // IPv6, before the raw bytes are copied in.
            sender.resize(message.msg_namelen);
            std::memcpy(sender.data(), &from, message.msg_namelen);
            received.sender = FromAsio(sender);
            done(received);
        });
}

// Pending waits are not completed inside this call; their handlers run later on the I/O thread, so
// holding the lock here cannot deadlock with them.
std::int32_t DatagramSocket::Close() {
    std::scoped_lock lock(m_state->mutex);
    std::error_code error;
    m_state->socket.close(error);
    return SocketErrorNumber(error);
}

std::uint16_t DatagramSocket::LocalPort() const {
    std::scoped_lock lock(m_state->mutex);
    std::error_code error;
    const auto local = m_state->socket.local_endpoint(error);
    // A closed socket also answers 0, since its endpoint cannot be read.
    return error ? 0 : local.port();
}

}  // namespace platform::sockets
