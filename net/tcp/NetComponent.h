#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calltable/Value.h"
#include "net/HandlerGate.h"
#include "net/SocketError.h"
#include "net/SocketEvent.h"
#include "platform/sockets/IpEndPoint.h"

namespace platform::sockets {
class StreamSocket;
}

namespace VORODE::SOCKET::TCP {

class ReceivedBytes;

// The worker under a TCP socket: it resolves the address, opens the socket, runs the connect
// with an optional time-out, keeps one receive running and sends whole buffers in call order.
//
// Threads: ConnectAsync, SendBuffer and DisConnect come from the caller (the main thread for the
// game); connect, receive and send completions run on I/O threads (sends on the one kept for
// their outcomes); the connect time-out runs on the delayed-call checker thread. m_lock guards
// the socket, the endpoint and the current connect attempt; events are never raised under it.
// Each attempt's outcome goes to whichever of its completion and its time-out claims it first;
// the other does nothing at all.
//
// Completions hold the component weakly: one that arrives after the component is gone is dropped.
//
// Each read is raised whole, as ReceivedBytes, which its holder hands on in chunks; its bytes
// count as held until the holder drops it. While kPendingLimit bytes or more are held, reading
// pauses (the peer's sends back up into the system's buffers); it resumes where it stopped once
// the holder has dropped enough of them. So a peer that sends faster than the main thread takes
// it costs bounded memory, and nothing is dropped or reordered.
class NetComponent : public std::enable_shared_from_this<NetComponent> {
public:
    // Chunks handed on are at most kReceiveSize bytes; one read takes up to kReadSize, so that a
    // fast peer costs one system call per 64 KiB rather than per chunk.
    static constexpr std::size_t kReceiveSize = 4096;
    static constexpr std::size_t kReadSize = 64 << 10;
    static constexpr std::size_t kChunksPerRead = kReadSize / kReceiveSize;
    static constexpr std::int32_t kSendTimeOutMs = 1000;
    static constexpr std::size_t kPendingLimit = std::size_t{4} << 20;
    static constexpr std::size_t kResumeBelow = kPendingLimit / 4 * 3;
    const std::string TAG_TIMEOUT_DELAY = "TAG_TIMEOUT_DELAY";

    NetComponent() = default;
    ~NetComponent();
    NetComponent(const NetComponent&) = delete;
    NetComponent& operator=(const NetComponent&) = delete;

    // Seconds; 0 or less: no time-out.
    float connectTimeOut() const { return m_connectTimeOut.load(std::memory_order_relaxed); }
    void SetConnectTimeOut(float r_seconds) { m_connectTimeOut.store(r_seconds, std::memory_order_relaxed); }

    SocketEvent<SocketError> onConnectCallback;
    // One read's bytes, in arrival order (raised on the I/O thread, one read outstanding at a time).
    SocketEvent<const std::shared_ptr<ReceivedBytes>&> onReceiveCallback;
    SocketEvent<bool, const core::Bytes&> onSendCallback;

    // A numeric address, or a host name looked up here (blocking).
    void ConnectAsync(std::string_view r_ip, std::int32_t r_port);
    void ConnectAsync(const platform::sockets::IpAddress& r_ipiAddress, std::int32_t r_port);
    // False for no buffer or no socket; otherwise the outcome comes through onSendCallback.
    bool SendBuffer(const core::Bytes& r_buffer);
    void DisConnect();
    bool connected() const;
    // Bytes received and not yet dropped by their holder.
    std::size_t PendingBytes() const { return m_pending.load(std::memory_order_acquire); }
    // For the owner's destructor: closes the socket without a line, and waits for completions
    // running on other threads; later ones do nothing.
    void Abandon();

private:
    friend class ReceivedBytes;
    struct Attempt;
    struct ChunkPool;
    struct ReceiveLoop;

    void OnConnectedCompleted(const std::shared_ptr<Attempt>& r_attempt, SocketError r_error);
    void OnConnectTimeOut(const std::shared_ptr<Attempt>& r_attempt);
    void StartReceive(const std::shared_ptr<ReceiveLoop>& r_loop);
    // After a read was handed on: the next receive, or a pause while too much is held.
    void ReceiveMore(const std::shared_ptr<ReceiveLoop>& r_loop);
    // The read just completed, as its holder gets it.
    std::shared_ptr<ReceivedBytes> TakeReceived(const std::shared_ptr<ReceiveLoop>& r_loop, std::size_t r_bytes);
    // Any thread: r_bytes of a read have been dropped by their holder.
    void Delivered(std::size_t r_bytes);
    void OnReceiveCompleted(const std::shared_ptr<ReceiveLoop>& r_loop, std::int32_t r_error, std::size_t r_bytes);
    void OnSendCompleted(std::int32_t r_error, const core::Bytes& r_buffer);
    void CancelTimeOut();

    HandlerGate m_gate;  // completions and the time-out run inside it
    std::atomic<float> m_connectTimeOut{0.0f};
    std::atomic<bool> m_timeOutArmed{false};
    mutable std::mutex m_lock;
    std::shared_ptr<platform::sockets::StreamSocket> m_socket;
    platform::sockets::IpEndPoint m_endPonit;
    std::shared_ptr<Attempt> m_attempt;
    std::shared_ptr<ReceiveLoop> m_loop;  // of the current connection
    std::atomic<std::size_t> m_pending{0};
};

// The bytes of one read, as chunks of at most NetComponent::kReceiveSize bytes, each to be handed
// on once as an array of exactly its length. A read lands in its chunks' buffers directly, and a
// buffer goes back to its connection for later reads once the last holder of its chunk lets go,
// so a steady stream allocates and copies nothing of its own. Dropping this counts the read's
// bytes as delivered, whether or not every chunk was handed on.
class ReceivedBytes {
public:
    using Chunk = std::unique_ptr<std::vector<std::uint8_t>>;

    ReceivedBytes(std::shared_ptr<NetComponent::ChunkPool> r_pool, std::weak_ptr<NetComponent> r_component);
    ~ReceivedBytes();
    ReceivedBytes(const ReceivedBytes&) = delete;
    ReceivedBytes& operator=(const ReceivedBytes&) = delete;

    // Appends the next chunk, r_size bytes long.
    void Add(Chunk r_chunk, std::size_t r_size);
    std::size_t size() const { return m_size; }
    std::size_t ChunkCount() const { return m_count; }
    std::span<const std::uint8_t> ChunkBytes(std::size_t r_index) const { return *m_chunks[r_index]; }
    // The chunk, once; none after that.
    core::Bytes TakeChunk(std::size_t r_index);

private:
    std::array<Chunk, NetComponent::kChunksPerRead> m_chunks;
    std::size_t m_count = 0;
    std::size_t m_size = 0;
    std::shared_ptr<NetComponent::ChunkPool> m_pool;
    std::weak_ptr<NetComponent> m_component;
};

}  // namespace VORODE::SOCKET::TCP
