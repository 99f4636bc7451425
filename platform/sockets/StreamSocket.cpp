#include "platform/sockets/StreamSocket.h"

#include <atomic>
#include <deque>
#include <utility>
#include <vector>

#include "platform/sockets/AsioContext.h"
#include "platform/sockets/SocketErrorNumber.h"

namespace platform::sockets {

// Every call on the asio socket and timer happens under `mutex` (asio objects are not safe for
// concurrent use); completion handlers take it only for their bookkeeping and call the caller's
// handlers after releasing it.
struct StreamSocket::State {
    explicit State(asio::io_context& r_context) : socket(r_context), timer(r_context) {}

    struct Pending {
        Buffer buffer;
        SendHandler done;
    };

    std::mutex mutex;
    asio::ip::tcp::socket socket;
    asio::steady_timer timer;
    std::chrono::milliseconds sendTimeout{0};
    std::deque<Pending> queue;  // the front one is on the wire while `writing`
    bool writing = false;
    std::size_t written = 0;           // bytes of the front buffer already taken by the system
    std::uint64_t serial = 0;          // of the write in flight; a stale completion sees another one
    bool broken = false;               // shut down after a timed-out write
    std::atomic<bool> closing{false};  // this end shut the socket down or closed it
};

std::shared_ptr<StreamSocket> StreamSocket::Open(bool r_v6, std::int32_t* r_error) {
    auto state = std::make_unique<State>(AsioContext::Shared());
    std::error_code error;
    state->socket.open(r_v6 ? asio::ip::tcp::v6() : asio::ip::tcp::v4(), error);
    if (error) {
        if (r_error) *r_error = SocketErrorNumber(error);
        return nullptr;
    }
    if (r_error) *r_error = kSocketSuccess;
    return std::shared_ptr<StreamSocket>(new StreamSocket(std::move(state)));
}

StreamSocket::StreamSocket(std::unique_ptr<State> r_state) : m_state(std::move(r_state)) {}

StreamSocket::~StreamSocket() {
    std::error_code ignored;
    m_state->socket.close(ignored);
}

void StreamSocket::SetSendTimeout(std::chrono::milliseconds r_timeout) {
    std::scoped_lock lock(m_state->mutex);
    m_state->sendTimeout = r_timeout;
}

void StreamSocket::AsyncConnect(const IpEndPoint& r_remote, ConnectHandler r_done) {
    std::scoped_lock lock(m_state->mutex);
    m_state->socket.async_connect(ToAsioEndPoint<asio::ip::tcp::endpoint>(r_remote),
                                  [self = shared_from_this(), done = std::move(r_done)](
                                      const std::error_code& r_error) { done(SocketErrorNumber(r_error)); });
}

void StreamSocket::AsyncReceive(std::span<const std::span<std::uint8_t>> r_buffers, ReceiveHandler r_done) {
    std::vector<asio::mutable_buffer> buffers;
    buffers.reserve(r_buffers.size());
    for (std::span<std::uint8_t> buffer : r_buffers) buffers.emplace_back(buffer.data(), buffer.size());
    std::scoped_lock lock(m_state->mutex);
    m_state->socket.async_read_some(std::move(buffers), [self = shared_from_this(), done = std::move(r_done)](
                                                            const std::error_code& r_error, std::size_t r_bytes) {
        // The end of the stream is no failure: the peer closed, and 0 bytes say so.
        // After this end's own shutdown, though, the receive did not end by the peer's
        // doing: it was aborted, and says so as the callers' platform numbering has it.
        if (r_error == asio::error::eof || (r_bytes == 0 && !r_error)) {
            if (self->m_state->closing.load(std::memory_order_acquire)) return done(kSocketOperationAborted, 0);
            return done(kSocketSuccess, 0);
        }
        done(SocketErrorNumber(r_error), r_bytes);
    });
}

void StreamSocket::AsyncSend(Buffer r_buffer, SendHandler r_done) {
    std::unique_lock lock(m_state->mutex);
    if (m_state->broken) {
        lock.unlock();
        asio::post(AsioContext::Outcomes(), [buffer = std::move(r_buffer), done = std::move(r_done)] {
            done(SocketErrorNumberOfErrno(ESHUTDOWN), buffer);
        });
        return;
    }
    m_state->queue.push_back({std::move(r_buffer), std::move(r_done)});
    if (!m_state->writing) WriteNext(lock);
}

void StreamSocket::WriteNext(std::unique_lock<std::mutex>& r_lock) {
    State& state = *m_state;
    if (!r_lock.owns_lock() || state.queue.empty()) return;
    const Buffer& buffer = state.queue.front().buffer;
    const bool starting = !state.writing;
    if (starting) {
        state.writing = true;
        state.written = 0;
        ++state.serial;
    }
    const std::uint64_t serial = state.serial;
    state.socket.async_write_some(
        asio::buffer(buffer->data() + state.written, buffer->size() - state.written),
        [self = shared_from_this(), serial](const std::error_code& r_error, std::size_t r_bytes) {
            {
                std::scoped_lock lock(self->m_state->mutex);
                if (serial == self->m_state->serial && !r_error) self->m_state->written += r_bytes;
            }
            self->OnWritten(serial, r_error);
        });
    if (starting && state.sendTimeout.count() > 0) {
        state.timer.expires_after(state.sendTimeout);
        state.timer.async_wait([self = shared_from_this(), serial](const std::error_code& r_error) {
            if (!r_error) self->OnWriteTimedOut(serial);
        });
    }
}

void StreamSocket::OnWritten(std::uint64_t r_serial, const std::error_code& r_error) {
    std::unique_lock lock(m_state->mutex);
    State& state = *m_state;
    if (r_serial != state.serial || !state.writing) return;  // the time-out failed it already
    if (!r_error && state.written < state.queue.front().buffer->size()) {
        WriteNext(lock);  // the rest of the same buffer
        return;
    }
    State::Pending finished = std::move(state.queue.front());
    state.queue.pop_front();
    state.writing = false;
    state.timer.cancel();
    WriteNext(lock);
    lock.unlock();
    asio::post(AsioContext::Outcomes(), [finished = std::move(finished), code = SocketErrorNumber(r_error)] {
        finished.done(code, finished.buffer);
    });
}

void StreamSocket::OnWriteTimedOut(std::uint64_t r_serial) {
    std::unique_lock lock(m_state->mutex);
    State& state = *m_state;
    if (r_serial != state.serial || !state.writing) return;
    state.broken = true;
    state.writing = false;
    ++state.serial;  // the write's own late completion finds another serial and does nothing
    std::error_code ignored;
    state.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    std::deque<State::Pending> failed = std::move(state.queue);
    state.queue.clear();
    lock.unlock();
    asio::post(AsioContext::Outcomes(), [failed = std::move(failed)] {
        bool first = true;
        for (const State::Pending& pending : failed) {
            pending.done(first ? kSocketTimedOut : SocketErrorNumberOfErrno(ESHUTDOWN), pending.buffer);
            first = false;
        }
    });
}

std::int32_t StreamSocket::Shutdown() {
    std::scoped_lock lock(m_state->mutex);
    m_state->closing.store(true, std::memory_order_release);
    std::error_code error;
    // A socket that never connected cannot be shut down. Linux would try, and fail a pending
    // connect with a reset before the close that follows aborts it; callers expect the abort.
    m_state->socket.remote_endpoint(error);
    if (error) return SocketErrorNumberOfErrno(ENOTCONN);
    m_state->socket.shutdown(asio::ip::tcp::socket::shutdown_both, error);
    return SocketErrorNumber(error);
}

std::int32_t StreamSocket::Close() {
    std::scoped_lock lock(m_state->mutex);
    m_state->closing.store(true, std::memory_order_release);
    m_state->timer.cancel();
    std::error_code error;
    m_state->socket.close(error);
    return SocketErrorNumber(error);
}

bool StreamSocket::IsConnected() const {
    std::scoped_lock lock(m_state->mutex);
    if (!m_state->socket.is_open()) return false;
    std::error_code error;
    m_state->socket.remote_endpoint(error);
    return !error;
}

std::uint16_t StreamSocket::LocalPort() const {
    std::scoped_lock lock(m_state->mutex);
    std::error_code error;
    const auto local = m_state->socket.local_endpoint(error);
    return error ? 0 : local.port();
}

std::size_t StreamSocket::Available() const {
    std::scoped_lock lock(m_state->mutex);
    std::error_code error;
    const std::size_t bytes = m_state->socket.available(error);
    return error ? 0 : bytes;
}

}  // namespace platform::sockets
