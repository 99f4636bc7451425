// The socket receive paths through to the main-thread callback, and beside them what a plain
// loopback pair does with the same bytes:
// - BM_TcpReceiveToMainThread: a burst written by the peer until every byte has reached the tagged
//   cell's receiver on the main thread (chunks of at most 4096 bytes, each checked against what
//   was sent); BM_TcpPlainPairReceive: the same burst read by a plain socket with 64 KiB reads on
//   the same thread, checked the same way. In both the peer writes on a thread started before the
//   timing, and the main thread waits for the bytes: ours runs frames back to back (yielding between
//   them), each with its real elapsed time, the plain socket blocks in its read.
// - BM_TcpTwoThreadFloorReceive: the floor under any receive handed from a thread of its own to
//   the main thread, with no host code (see there).
// - BM_TcpFloodHeldForTheMainThread: a peer sending 64 MiB at a main thread that runs no frame;
//   how much the process grew by and how much is held when the peer can send no more, then every
//   byte delivered in order once frames run.
// - UDP datagrams per second to the main thread, and the blocking UDP send on the main thread.
// bench/socket_compare.sh runs ours, the plain pair and the floor in interleaved rounds and prints
// them.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

#include "core/dispatch/GameThreadSingleton.h"
#include "net/tcp/GameSocketMulCell.h"
#include "net/udp/GameSocketMulCell.h"
#include "platform/engine/Player.h"
#include "platform/log/Log.h"
#include "tests/support/LoopbackPeer.h"

namespace {

using VORODE::SOCKET::SocketError;

// Follows a stream made of one burst sent again and again, and tells whether each piece is the
// next part of it.
class StreamCheck {
public:
    explicit StreamCheck(const std::vector<std::uint8_t>& r_burst) : m_burst(r_burst) {}
    void Take(const std::uint8_t* r_data, std::size_t r_size) {
        m_bytes += r_size;
        while (r_size > 0) {
            const std::size_t part = std::min(r_size, m_burst.size() - m_offset);
            if (std::memcmp(r_data, m_burst.data() + m_offset, part) != 0) m_wrong = true;
            m_offset = (m_offset + part) % m_burst.size();
            r_data += part;
            r_size -= part;
        }
    }
    std::size_t bytes() const { return m_bytes; }
    bool wrong() const { return m_wrong; }

private:
    const std::vector<std::uint8_t>& m_burst;
    std::size_t m_offset = 0;
    std::size_t m_bytes = 0;
    bool m_wrong = false;
};

class TcpCounter final : public VORODE::SOCKET::TCP::IMultipleSocketReceiver<int> {
public:
    explicit TcpCounter(const std::vector<std::uint8_t>& r_burst) : check(r_burst) {}
    void OnConnectComplete(const int&, SocketError r_error) override { connected = r_error == SocketError::Success; }
    void OnSendComplete(const int&, bool, const core::Bytes&) override {}
    void OnReceive(const int&, const core::Bytes& r_buffer) override {
        ++chunks;
        if (r_buffer->size() > 4096) oversized = true;
        check.Take(r_buffer->data(), r_buffer->size());
    }
    bool connected = false;
    bool oversized = false;
    std::size_t chunks = 0;
    StreamCheck check;
};

class UdpCounter final : public VORODE::SOCKET::UDP::IMultipleSocketReceiver<int> {
public:
    void OnReceive(const int&, const core::Bytes&) override { ++datagrams; }
    void OnConnectComplete(const int&, const std::exception_ptr& r_failure) override { connected = !r_failure; }
    bool connected = false;
    std::size_t datagrams = 0;
};

// Runs frames until r_done holds (false after 10 s), back to back and each with the real time
// since the last, as a game loop with no frame cap does, yielding the processor between frames so
// that the peer's and the I/O threads get a turn on a busy machine. A paced loop would add its
// wait for the next frame to every figure (at 60 frames a second, up to 16.7 ms before received
// bytes reach the game), which a plain socket blocked in its read doesn't have.
class FrameLoop {
public:
    explicit FrameLoop(platform::engine::Player& r_player) : m_player(r_player) {}
    template <class Done>
    bool Until(Done&& r_done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!r_done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now > deadline) return false;
            m_player.RunFrame(std::chrono::duration<float>(now - m_last).count());
            m_last = now;
            std::this_thread::yield();
        }
        return true;
    }

private:
    platform::engine::Player& m_player;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

// A thread of its own that runs one write whenever asked, so that no thread is started or
// joined inside the timing.
class Writer {
public:
    explicit Writer(std::function<void()> r_write) : m_write(std::move(r_write)), m_thread([this] { Loop(); }) {}
    ~Writer() {
        m_stop.store(true);
        m_go.release();
        m_thread.join();
    }
    void Go() { m_go.release(); }
    void Wait() { m_done.acquire(); }

private:
    void Loop() {
        for (;;) {
            m_go.acquire();
            if (m_stop.load()) return;
            m_write();
            m_done.release();
        }
    }
    std::function<void()> m_write;
    std::atomic<bool> m_stop{false};
    std::counting_semaphore<> m_go{0}, m_done{0};
    std::thread m_thread;
};

// Registers the receiver and starts the cell's connect to a loopback port.
template <class Cell, class Receiver>
void StartConnect(Cell& r_cell, std::shared_ptr<Receiver> r_receiver, std::uint16_t r_port) {
    VORODE::GameThreadSingleton::instance().Cache();
    r_cell.RegisterReceiver(std::move(r_receiver));
    r_cell.SetIp("127.0.0.1");
    r_cell.SetPort(r_port);
    r_cell.ConnectAsync();
}

// A tagged cell connected to a loopback peer, with a checking receiver.
struct TcpSetup {
    explicit TcpSetup(const std::vector<std::uint8_t>& r_burst) : counter(std::make_shared<TcpCounter>(r_burst)) {}
    bool Connect() {
        StartConnect(*cell, counter, peer.port());
        return peer.Accept() && frames.Until([&] { return counter->connected; });
    }
    platform::engine::Player player;
    FrameLoop frames{player};
    testsupport::TcpPeer peer;
    std::shared_ptr<VORODE::SOCKET::TCP::GameSocketMulCell<int>> cell =
        std::make_shared<VORODE::SOCKET::TCP::GameSocketMulCell<int>>();
    std::shared_ptr<TcpCounter> counter;
};

void BM_TcpReceiveToMainThread(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    const std::vector<std::uint8_t> burst = testsupport::Pattern(static_cast<std::size_t>(r_state.range(0)));
    TcpSetup setup(burst);
    if (!setup.Connect()) return r_state.SkipWithError("no connection");
    auto& counter = *setup.counter;
    Writer writer([&] { setup.peer.Write(burst); });
    for (auto _ : r_state) {
        const std::size_t target = counter.check.bytes() + burst.size();
        writer.Go();
        if (!setup.frames.Until([&] { return counter.check.bytes() >= target; }))
            return r_state.SkipWithError("the burst did not arrive");
        writer.Wait();
    }
    if (counter.check.wrong() || counter.oversized) return r_state.SkipWithError("wrong bytes received");
    r_state.SetBytesProcessed(static_cast<std::int64_t>(counter.check.bytes()));
    r_state.counters["chunks_per_s"] =
        benchmark::Counter(static_cast<double>(counter.chunks), benchmark::Counter::kIsRate);
    r_state.counters["bytes_per_chunk"] =
        static_cast<double>(counter.check.bytes()) / static_cast<double>(counter.chunks);
    setup.cell->DisConnect();
}
BENCHMARK(BM_TcpReceiveToMainThread)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain client socket connected to the peer (accepted there); -1 when that fails.
int PlainClient(testsupport::TcpPeer& r_peer) {
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(r_peer.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || !r_peer.Accept()) {
        ::close(client);
        return -1;
    }
    return client;
}

// The baseline: a plain client socket on the main thread reading 64 KiB at a time.
void BM_TcpPlainPairReceive(benchmark::State& r_state) {
    const std::vector<std::uint8_t> burst = testsupport::Pattern(static_cast<std::size_t>(r_state.range(0)));
    testsupport::TcpPeer peer;
    const int client = PlainClient(peer);
    if (client < 0) return r_state.SkipWithError("no connection");
    StreamCheck check(burst);
    std::vector<std::uint8_t> buffer(64 << 10);
    Writer writer([&] { peer.Write(burst); });
    for (auto _ : r_state) {
        const std::size_t target = check.bytes() + burst.size();
        writer.Go();
        while (check.bytes() < target) {
            const ssize_t got = ::read(client, buffer.data(), buffer.size());
            if (got <= 0) {
                ::close(client);
                return r_state.SkipWithError("the connection ended");
            }
            check.Take(buffer.data(), static_cast<std::size_t>(got));
        }
        writer.Wait();
    }
    ::close(client);
    if (check.wrong()) return r_state.SkipWithError("wrong bytes received");
    r_state.SetBytesProcessed(static_cast<std::int64_t>(check.bytes()));
}
BENCHMARK(BM_TcpPlainPairReceive)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under any receive that runs on a thread of its own and hands the bytes to the main
// thread: the same burst read by a bare thread waiting in epoll, with reads of up to 64 KiB
// scattered into 4096-byte buffers (written once per line by the reading thread before it waits),
// each read passed over a lock-free ring to the main thread, which looks for it back to back
// (yielding) as the frame loop does and checks every chunk. No host code runs; what this costs
// beyond BM_TcpPlainPairReceive is what handing bytes from one thread to another costs on this
// machine (the bytes cross to a second core: the kernel copies them on the reading thread, the
// main thread then pulls them over).
void BM_TcpTwoThreadFloorReceive(benchmark::State& r_state) {
    const std::vector<std::uint8_t> burst = testsupport::Pattern(static_cast<std::size_t>(r_state.range(0)));
    testsupport::TcpPeer peer;
    const int client = PlainClient(peer);
    if (client < 0) return r_state.SkipWithError("no connection");
    ::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK);
    const int poller = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event interest{};
    interest.events = EPOLLIN | EPOLLET;
    ::epoll_ctl(poller, EPOLL_CTL_ADD, client, &interest);

    // Reads in flight: each owns 16 buffers of the pool; the reader waits while all are taken.
    constexpr std::size_t kChunk = 4096, kPerRead = 16, kReads = 16;
    struct Read {
        std::size_t bytes = 0;
    };
    std::vector<std::uint8_t> pool(kChunk * kPerRead * kReads);
    std::array<Read, kReads> reads;
    std::atomic<std::size_t> published{0}, consumed{0};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        std::size_t claimed = ~std::size_t{0};
        for (std::size_t next = 0; !stop.load(std::memory_order_relaxed);) {
            if (next - consumed.load(std::memory_order_acquire) == kReads) {
                std::this_thread::yield();
                continue;
            }
            std::uint8_t* base = pool.data() + (next % kReads) * kChunk * kPerRead;
            std::array<iovec, kPerRead> parts;
            for (std::size_t i = 0; i < kPerRead; ++i) parts[i] = {base + i * kChunk, kChunk};
            const ssize_t got = ::readv(client, parts.data(), static_cast<int>(parts.size()));
            if (got > 0) {
                reads[next % kReads].bytes = static_cast<std::size_t>(got);
                published.store(++next, std::memory_order_release);
            } else if (got < 0 && errno == EAGAIN) {
                // About to wait: the next read's buffers become this core's first, as the host's
                // receive does (their lines were last read on the main thread).
                if (claimed != next) {
                    volatile std::uint8_t* lines = base;
                    for (std::size_t offset = 0; offset < kChunk * kPerRead; offset += 64) lines[offset] = 0;
                    claimed = next;
                }
                epoll_event ready;
                ::epoll_wait(poller, &ready, 1, 50);
            } else {
                return;
            }
        }
    });
    StreamCheck check(burst);
    Writer writer([&] { peer.Write(burst); });
    bool late = false;
    for (auto _ : r_state) {
        const std::size_t target = check.bytes() + burst.size();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        writer.Go();
        while (check.bytes() < target) {
            const std::size_t at = consumed.load(std::memory_order_relaxed);
            if (at == published.load(std::memory_order_acquire)) {
                if (std::chrono::steady_clock::now() > deadline) {
                    late = true;
                    break;
                }
                std::this_thread::yield();
                continue;
            }
            const std::uint8_t* base = pool.data() + (at % kReads) * kChunk * kPerRead;
            const std::size_t bytes = reads[at % kReads].bytes;
            for (std::size_t offset = 0; offset < bytes; offset += kChunk)
                check.Take(base + offset, std::min(kChunk, bytes - offset));
            consumed.store(at + 1, std::memory_order_release);
        }
        writer.Wait();
        if (late) break;
    }
    stop.store(true);
    ::shutdown(client, SHUT_RDWR);
    reader.join();
    ::close(poller);
    ::close(client);
    if (late) return r_state.SkipWithError("the burst did not arrive");
    if (check.wrong()) return r_state.SkipWithError("wrong bytes received");
    r_state.SetBytesProcessed(static_cast<std::int64_t>(check.bytes()));
}
BENCHMARK(BM_TcpTwoThreadFloorReceive)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident size of the process, from /proc.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_TcpFloodHeldForTheMainThread(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    constexpr std::size_t kFlood = std::size_t{64} << 20, kPiece = 256 << 10;
    const std::vector<std::uint8_t> piece = testsupport::Pattern(kPiece);
    TcpSetup setup(piece);
    if (!setup.Connect()) return r_state.SkipWithError("no connection");
    std::atomic<std::size_t> written{0};
    Writer writer([&] {
        for (std::size_t i = 0; i < kFlood / kPiece; ++i) {
            setup.peer.Write(piece);
            written.fetch_add(kPiece);
        }
    });
    for (auto _ : r_state) {
        const double before = ResidentMiB();
        const std::size_t target = setup.counter->check.bytes() + kFlood;
        writer.Go();
        // No frame runs until the peer has been unable to send for a while (or sent it all).
        std::size_t last = 0;
        for (int still = 0; still < 20 && written.load() < kFlood;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::size_t now = written.load();
            still = now == last ? still + 1 : 0;
            last = now;
        }
        r_state.counters["grown_MiB"] = ResidentMiB() - before;
        r_state.counters["held_MiB"] = static_cast<double>(setup.cell->PendingReceiveBytes()) / (1 << 20);
        r_state.counters["sent_MiB_before_frames"] = static_cast<double>(written.load()) / (1 << 20);
        if (!setup.frames.Until([&] { return setup.counter->check.bytes() >= target; }))
            return r_state.SkipWithError("the flood did not arrive");
        writer.Wait();
    }
    if (setup.counter->check.wrong()) return r_state.SkipWithError("wrong bytes received");
    setup.cell->DisConnect();
}
BENCHMARK(BM_TcpFloodHeldForTheMainThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A player, a UDP peer and a cell aimed at it, with a counting receiver.
struct UdpSetup {
    platform::engine::Player player;
    FrameLoop frames{player};
    testsupport::UdpPeer peer;
    std::shared_ptr<VORODE::SOCKET::UDP::GameSocketMulCell<int>> cell =
        std::make_shared<VORODE::SOCKET::UDP::GameSocketMulCell<int>>();
    std::shared_ptr<UdpCounter> counter = std::make_shared<UdpCounter>();

    bool Connect() {
        StartConnect(*cell, counter, peer.port());
        return frames.Until([&] { return counter->connected; });
    }
};

// Each iteration the peer sends a batch of 1 KiB datagrams (small enough for the socket's
// receive buffer), and frames run until they have reached the receiver.
void BM_UdpDatagramsToMainThread(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    constexpr int kBatch = 64;
    UdpSetup setup;
    if (!setup.Connect()) {
        r_state.SkipWithError("no connect outcome");
        return;
    }
    auto& [player, frames, peer, cell, counter] = setup;
    cell->SendBuffer(std::make_shared<std::vector<std::uint8_t>>(1, 0));
    auto hello = peer.Receive();
    if (!hello) {
        r_state.SkipWithError("no datagram from the cell");
        return;
    }
    const std::vector<std::uint8_t> datagram = testsupport::Pattern(1024);
    std::size_t lost = 0;
    for (auto _ : r_state) {
        const std::size_t target = counter->datagrams + kBatch;
        for (int i = 0; i < kBatch; ++i) peer.SendTo(hello->fromPort, datagram);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        frames.Until([&] { return counter->datagrams >= target || std::chrono::steady_clock::now() >= deadline; });
        lost += target - std::min(target, counter->datagrams);
    }
    r_state.SetItemsProcessed(static_cast<std::int64_t>(counter->datagrams));
    r_state.counters["datagrams_per_s"] =
        benchmark::Counter(static_cast<double>(counter->datagrams), benchmark::Counter::kIsRate);
    r_state.counters["lost"] = static_cast<double>(lost);
    cell->DisConnect();
}
BENCHMARK(BM_UdpDatagramsToMainThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One blocking 1 KiB datagram send on the calling (main) thread.
void BM_UdpSendOnMainThread(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    UdpSetup setup;
    if (!setup.Connect()) {
        r_state.SkipWithError("no connect outcome");
        return;
    }
    auto& [player, frames, peer, cell, counter] = setup;
    auto datagram = std::make_shared<std::vector<std::uint8_t>>(testsupport::Pattern(1024));
    for (auto _ : r_state) benchmark::DoNotOptimize(cell->SendBuffer(datagram));
    r_state.SetItemsProcessed(static_cast<std::int64_t>(r_state.iterations()));
    cell->DisConnect();
}
BENCHMARK(BM_UdpSendOnMainThread);

}  // namespace

BENCHMARK_MAIN();
