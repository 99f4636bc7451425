#include "net/tcp/NetComponent.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <span>
#include <vector>

#include "core/dispatch/GameThreadSingleton.h"
#include "core/lifecycle/Log.h"
#include "platform/log/Log.h"
#include "platform/sockets/Resolver.h"
#include "platform/sockets/SocketErrorNumber.h"
#include "platform/sockets/StreamSocket.h"

namespace VORODE::SOCKET::TCP {

using platform::sockets::IpAddress;
using platform::sockets::StreamSocket;

// One connect: its socket, and the claim on its single outcome.
struct NetComponent::Attempt {
    explicit Attempt(std::shared_ptr<StreamSocket> r_socket) : socket(std::move(r_socket)) {}
    bool Claim() { return !claimed.exchange(true, std::memory_order_acq_rel); }
    std::shared_ptr<StreamSocket> socket;
    std::atomic<bool> claimed{false};
};

// Chunk buffers of kReceiveSize bytes for reads to land in, given back by the holders of their
// chunks. Up to kKept are kept for later reads; a buffer that its holder grew well beyond the
// chunk size is let go instead. A kept buffer is a whole chunk long, and its storage's address
// is kept beside it, so that a read can be aimed at it without touching the buffer's own header
// (last written on the thread that gave it back).
struct NetComponent::ChunkPool {
    static constexpr std::size_t kKept = 256;
    static constexpr std::size_t kCacheLine = 64;

    struct Spare {
        ReceivedBytes::Chunk buffer;
        std::uint8_t* data = nullptr;
    };

    // Puts a buffer into every empty slot. With r_claim, each line of a buffer that was given back
    // is written once here: the buffer was last read on its holder's thread, whose core still has
    // its lines, and the first write to each line waits for that core to let go of it. A read's
    // copy into the buffer would pay that while its bytes wait; a receive about to wait for bytes
    // pays it beforehand instead.
    template <std::size_t N>
    void Fill(std::array<Spare, N>& r_slots, bool r_claim) {
        std::array<std::uint8_t*, N> reused{};
        std::size_t count = 0;
        {
            std::scoped_lock lock(m_lock);
            for (Spare& slot : r_slots) {
                if (slot.buffer) continue;
                if (m_spares.empty()) {
                    slot.buffer = std::make_unique<std::vector<std::uint8_t>>(kReceiveSize);
                    slot.data = slot.buffer->data();
                } else {
                    slot = std::move(m_spares.back());
                    m_spares.pop_back();
                    reused[count++] = slot.data;
                }
            }
        }
        if (!r_claim) return;
        for (std::size_t i = 0; i < count; ++i) {
            volatile std::uint8_t* data = reused[i];
            for (std::size_t offset = 0; offset < kReceiveSize; offset += kCacheLine) data[offset] = 0;
        }
    }
    void GiveBack(ReceivedBytes::Chunk r_buffer) {
        if (r_buffer->capacity() > 2 * kReceiveSize) return;
        r_buffer->resize(kReceiveSize);
        std::uint8_t* data = r_buffer->data();
        std::scoped_lock lock(m_lock);
        if (m_spares.size() < kKept) m_spares.push_back({std::move(r_buffer), data});
    }

private:
    std::mutex m_lock;
    std::vector<Spare> m_spares;
};

// The receive loop of one connection: its socket and the buffers the next read lands in, one per
// chunk. A chunk of at least half the chunk size is handed on in its buffer, and its slot takes a
// fresh one before the next read; a smaller one is copied out into an array of its own size and
// its buffer serves again, so held memory stays within twice the bytes held.
// `paused` is set by the completion that found too much held (no receive is outstanding then) and
// taken back by whichever thread starts the next receive, so at most one is ever outstanding;
// `reading` belongs to that thread.
struct NetComponent::ReceiveLoop {
    std::shared_ptr<StreamSocket> socket;
    std::atomic<bool> paused{false};
    std::shared_ptr<ChunkPool> pool = std::make_shared<ChunkPool>();
    std::array<ChunkPool::Spare, kChunksPerRead> reading;
};

namespace {

void ReportFailedConnect(SocketError r_error) { platform::log::Error("TCP连接失败 : " + SocketErrorName(r_error)); }

std::string PlainNumber(float r_value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), r_value).ptr;
    return std::string(text, end);
}

}  // namespace

NetComponent::~NetComponent() { Abandon(); }

void NetComponent::Abandon() {
    m_gate.Close();
    std::shared_ptr<StreamSocket> socket;
    {
        std::scoped_lock lock(m_lock);
        socket = std::move(m_socket);
        m_socket = nullptr;
        m_attempt = nullptr;
        m_loop = nullptr;
    }
    // Nothing can reach this component any more; its socket would otherwise stay open for as
    // long as its receive waits.
    if (socket) socket->Close();
    CancelTimeOut();
}

void NetComponent::ConnectAsync(std::string_view r_ip, std::int32_t r_port) {
    std::optional<IpAddress> address = IpAddress::Parse(r_ip);
    if (!address) {
        const std::vector<IpAddress> found = platform::sockets::Resolver::Current().Resolve(r_ip);
        if (!found.empty()) address = found.front();
    }
    if (!address) {
        onConnectCallback.Raise(SocketError::HostUnreachable);
        platform::log::Error("TCP " + std::string(r_ip) + " -> dns解析失败");
        return;
    }
    ConnectAsync(*address, r_port);
}

void NetComponent::ConnectAsync(const IpAddress& r_ipiAddress, std::int32_t r_port) {
    bool hadSocket;
    {
        std::scoped_lock lock(m_lock);
        hadSocket = m_socket != nullptr;
    }
    if (hadSocket) DisConnect();

    // A port outside 0..65535 would otherwise be cut to 16 bits and reach some other service.
    if (r_port < 0 || r_port > 65535) {
        onConnectCallback.Raise(SocketError::InvalidArgument);
        ReportFailedConnect(SocketError::InvalidArgument);
        return;
    }
    std::int32_t openError = 0;
    std::shared_ptr<StreamSocket> socket = StreamSocket::Open(r_ipiAddress.IsV6(), &openError);
    if (!socket) {
        onConnectCallback.Raise(static_cast<SocketError>(openError));
        ReportFailedConnect(static_cast<SocketError>(openError));
        return;
    }
    socket->SetSendTimeout(std::chrono::milliseconds(kSendTimeOutMs));
    auto attempt = std::make_shared<Attempt>(socket);
    const platform::sockets::IpEndPoint endPoint{r_ipiAddress, static_cast<std::uint16_t>(r_port)};
    {
        std::scoped_lock lock(m_lock);
        m_socket = socket;
        m_endPonit = endPoint;
        m_attempt = attempt;
    }
    std::weak_ptr<NetComponent> weak = weak_from_this();
    socket->AsyncConnect(endPoint, [weak, attempt](std::int32_t r_error) {
        if (!attempt->Claim()) return;
        if (auto self = weak.lock())
            self->m_gate.Run([&] { self->OnConnectedCompleted(attempt, static_cast<SocketError>(r_error)); });
    });
    const float timeOut = connectTimeOut();
    if (timeOut > 0) {
        GameThreadSingleton::instance().DelayToDo(
            this, timeOut,
            [weak, attempt] {
                if (!attempt->Claim()) return;
                if (auto self = weak.lock()) self->m_gate.Run([&] { self->OnConnectTimeOut(attempt); });
            },
            TAG_TIMEOUT_DELAY);
        m_timeOutArmed.store(true, std::memory_order_release);
    } else {
        CancelTimeOut();
    }
}

void NetComponent::OnConnectedCompleted(const std::shared_ptr<Attempt>& r_attempt, SocketError r_error) {
    onConnectCallback.Raise(r_error);
    bool current;
    {
        std::scoped_lock lock(m_lock);
        current = m_socket == r_attempt->socket;
    }
    bool receiving = false;
    if (r_error == SocketError::Success && current) {
        try {
            auto loop = std::make_shared<ReceiveLoop>();
            loop->socket = r_attempt->socket;
            {
                std::scoped_lock lock(m_lock);
                if (m_socket == loop->socket) m_loop = loop;
            }
            StartReceive(loop);
            receiving = true;
        } catch (const std::exception& e) {
            RURIZODEVU::Log::Error(std::string("TCP NetComponent.OnConnectedCompleted error : ") + e.what());
        }
    }
    if (!receiving) {
        if (current)
            DisConnect();
        else
            r_attempt->socket->Close();
        ReportFailedConnect(r_error);
    }
    bool stillCurrent;
    {
        std::scoped_lock lock(m_lock);
        stillCurrent = m_attempt == r_attempt;
    }
    if (stillCurrent) CancelTimeOut();
}

void NetComponent::OnConnectTimeOut(const std::shared_ptr<Attempt>& r_attempt) {
    RURIZODEVU::Log::Error("TCP连接服务器时间超过" + PlainNumber(connectTimeOut() * 1000.0f) + "毫秒");
    OnConnectedCompleted(r_attempt, SocketError::TimedOut);
}

void NetComponent::StartReceive(const std::shared_ptr<ReceiveLoop>& r_loop) {
    // Only when no bytes are waiting: a stream that keeps coming is read at once, and its copy
    // would gain nothing from the buffers being claimed first.
    r_loop->pool->Fill(r_loop->reading, r_loop->socket->Available() == 0);
    std::array<std::span<std::uint8_t>, kChunksPerRead> buffers;
    for (std::size_t i = 0; i < kChunksPerRead; ++i) buffers[i] = {r_loop->reading[i].data, kReceiveSize};
    std::weak_ptr<NetComponent> weak = weak_from_this();
    r_loop->socket->AsyncReceive(buffers, [weak, r_loop](std::int32_t r_error, std::size_t r_bytes) {
        if (auto self = weak.lock()) self->m_gate.Run([&] { self->OnReceiveCompleted(r_loop, r_error, r_bytes); });
    });
}

void NetComponent::OnReceiveCompleted(const std::shared_ptr<ReceiveLoop>& r_loop, std::int32_t r_error,
                                      std::size_t r_bytes) {
    switch (static_cast<SocketError>(r_error)) {
        case SocketError::Success:
            if (r_bytes == 0) return;  // the peer closed
            // Held from now on: the holder may drop the bytes before the raise returns.
            m_pending.fetch_add(r_bytes);
            onReceiveCallback.Raise(TakeReceived(r_loop, r_bytes));
            if (!r_loop->socket) {
                platform::log::Error("TCP onReceiveCompleted error : socket is null");
                return;
            }
            ReceiveMore(r_loop);
            return;
        case SocketError::ConnectionReset:
            if (r_bytes == 0) platform::log::Error("TCP接收数据错误 : 服务器已断开连接");
            return;
        case SocketError::OperationAborted:
            platform::log::Error("TCP接收数据错误 : SocketError.OperationAborted");
            return;
        default:
            return;
    }
}

std::shared_ptr<ReceivedBytes> NetComponent::TakeReceived(const std::shared_ptr<ReceiveLoop>& r_loop,
                                                          std::size_t r_bytes) {
    auto received = std::make_shared<ReceivedBytes>(r_loop->pool, weak_from_this());
    for (std::size_t i = 0, offset = 0; offset < r_bytes; ++i, offset += kReceiveSize) {
        ChunkPool::Spare& slot = r_loop->reading[i];
        const std::size_t size = std::min(kReceiveSize, r_bytes - offset);
        if (size == kReceiveSize) {
            received->Add(std::move(slot.buffer), size);  // a kept buffer is a whole chunk long already
        } else if (size >= kReceiveSize / 2) {
            slot.buffer->resize(size);
            received->Add(std::move(slot.buffer), size);
        } else {
            received->Add(std::make_unique<std::vector<std::uint8_t>>(slot.data, slot.data + size), size);
        }
    }
    return received;
}

void NetComponent::ReceiveMore(const std::shared_ptr<ReceiveLoop>& r_loop) {
    if (m_pending.load() < kPendingLimit) return StartReceive(r_loop);
    r_loop->paused.store(true);
    // Delivered() may have run between the count and the flag and seen no pause: look again.
    if (m_pending.load() < kResumeBelow && r_loop->paused.exchange(false)) StartReceive(r_loop);
}

void NetComponent::Delivered(std::size_t r_bytes) {
    if (m_pending.fetch_sub(r_bytes) - r_bytes >= kResumeBelow) return;
    std::shared_ptr<ReceiveLoop> loop;
    {
        std::scoped_lock lock(m_lock);
        loop = m_loop;
    }
    // A paused loop resumes once, by whoever takes its flag; a loop of an earlier connection is
    // no longer m_loop and stays stopped.
    if (loop && loop->paused.exchange(false)) m_gate.Run([&] { StartReceive(loop); });
}

ReceivedBytes::ReceivedBytes(std::shared_ptr<NetComponent::ChunkPool> r_pool, std::weak_ptr<NetComponent> r_component)
    : m_pool(std::move(r_pool)), m_component(std::move(r_component)) {}

ReceivedBytes::~ReceivedBytes() {
    for (std::size_t i = 0; i < m_count; ++i)
        if (m_chunks[i] && m_chunks[i]->capacity() >= NetComponent::kReceiveSize)
            m_pool->GiveBack(std::move(m_chunks[i]));
    if (auto component = m_component.lock()) component->Delivered(m_size);
}

void ReceivedBytes::Add(Chunk r_chunk, std::size_t r_size) {
    m_size += r_size;
    m_chunks[m_count++] = std::move(r_chunk);
}

core::Bytes ReceivedBytes::TakeChunk(std::size_t r_index) {
    Chunk chunk = std::move(m_chunks[r_index]);
    if (!chunk) return nullptr;
    // A chunk buffer goes back to the pool when its last holder lets go; one copied out is freed.
    if (chunk->capacity() < NetComponent::kReceiveSize) return core::Bytes(std::move(chunk));
    return core::Bytes(chunk.release(), [pool = m_pool](std::vector<std::uint8_t>* r_buffer) {
        pool->GiveBack(ReceivedBytes::Chunk(r_buffer));
    });
}

bool NetComponent::SendBuffer(const core::Bytes& r_buffer) {
    if (!r_buffer) return false;
    std::shared_ptr<StreamSocket> socket;
    {
        std::scoped_lock lock(m_lock);
        socket = m_socket;
    }
    if (!socket) return false;
    std::weak_ptr<NetComponent> weak = weak_from_this();
    socket->AsyncSend(r_buffer, [weak, r_buffer](std::int32_t r_error, const StreamSocket::Buffer&) {
        if (auto self = weak.lock()) self->m_gate.Run([&] { self->OnSendCompleted(r_error, r_buffer); });
    });
    return true;
}

void NetComponent::OnSendCompleted(std::int32_t r_error, const core::Bytes& r_buffer) {
    onSendCallback.Raise(r_error == platform::sockets::kSocketSuccess, r_buffer);
}

void NetComponent::DisConnect() {
    std::shared_ptr<StreamSocket> socket;
    {
        std::scoped_lock lock(m_lock);
        socket = std::move(m_socket);
        m_socket = nullptr;
        m_attempt = nullptr;
        m_loop = nullptr;
    }
    if (socket) {
        const std::int32_t shutdown = socket->Shutdown();
        const std::int32_t close = socket->Close();
        if (shutdown != 0 || close != 0) platform::log::Error("TCP断开异常");
    }
    CancelTimeOut();
}

bool NetComponent::connected() const {
    std::scoped_lock lock(m_lock);
    return m_socket && m_socket->IsConnected();
}

void NetComponent::CancelTimeOut() {
    // Only when one was registered: a component that never armed one (or is torn down after the
    // dispatcher was released) must not bring the dispatcher back to life.
    if (m_timeOutArmed.exchange(false, std::memory_order_acq_rel))
        GameThreadSingleton::instance().CancelDelayToDo(this, TAG_TIMEOUT_DELAY);
}

}  // namespace VORODE::SOCKET::TCP
