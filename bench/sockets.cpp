// The socket receive paths through to the main-thread callback: TCP chunks per second (at most
// 4096 bytes each, one main-thread call per chunk) and UDP datagrams per second, from a loopback
// peer to a tagged cell's receiver, with frames run as fast as they go; and the blocking UDP
// send on the main thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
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

class TcpCounter final : public VORODE::SOCKET::TCP::IMultipleSocketReceiver<int> {
public:
    void OnConnectComplete(const int&, SocketError r_error) override { connected = r_error == SocketError::Success; }
    void OnSendComplete(const int&, bool, const core::Bytes&) override {}
    void OnReceive(const int&, const core::Bytes& r_buffer) override {
        ++chunks;
        bytes += r_buffer->size();
    }
    bool connected = false;
    std::size_t chunks = 0;
    std::size_t bytes = 0;
};

class UdpCounter final : public VORODE::SOCKET::UDP::IMultipleSocketReceiver<int> {
public:
    void OnReceive(const int&, const core::Bytes&) override { ++datagrams; }
    void OnConnectComplete(const int&, const std::exception_ptr& r_failure) override { connected = !r_failure; }
    bool connected = false;
    std::size_t datagrams = 0;
};

template <class Done>
bool FramesUntil(platform::engine::Player& r_player, Done&& r_done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!r_done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        r_player.RunFrame(1.0f / 60.0f);
    }
    return true;
}

// Each iteration the peer writes r_state.range(0) bytes, and frames run until all of them have
// reached the receiver on the main thread.
void BM_TcpReceiveToMainThread(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    const std::size_t burst = static_cast<std::size_t>(r_state.range(0));
    platform::engine::Player player;
    VORODE::GameThreadSingleton::instance().Cache();
    testsupport::TcpPeer peer;
    auto cell = std::make_shared<VORODE::SOCKET::TCP::GameSocketMulCell<int>>();
    auto counter = std::make_shared<TcpCounter>();
    cell->RegisterReceiver(counter);
    cell->SetIp("127.0.0.1");
    cell->SetPort(peer.port());
    cell->ConnectAsync();
    if (!peer.Accept() || !FramesUntil(player, [&] { return counter->connected; })) {
        r_state.SkipWithError("no connection");
        return;
    }
    const std::vector<std::uint8_t> data = testsupport::Pattern(burst);
    for (auto _ : r_state) {
        const std::size_t target = counter->bytes + burst;
        std::thread writer([&] { peer.Write(data); });
        while (counter->bytes < target) {
            player.RunFrame(1.0f / 60.0f);
        }
        writer.join();
    }
    r_state.SetBytesProcessed(static_cast<std::int64_t>(counter->bytes));
    r_state.counters["chunks_per_s"] =
        benchmark::Counter(static_cast<double>(counter->chunks), benchmark::Counter::kIsRate);
    r_state.counters["bytes_per_chunk"] = static_cast<double>(counter->bytes) / static_cast<double>(counter->chunks);
    cell->DisConnect();
}
BENCHMARK(BM_TcpReceiveToMainThread)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// A player, a UDP peer and a cell aimed at it, with a counting receiver.
struct UdpSetup {
    platform::engine::Player player;
    testsupport::UdpPeer peer;
    std::shared_ptr<VORODE::SOCKET::UDP::GameSocketMulCell<int>> cell =
        std::make_shared<VORODE::SOCKET::UDP::GameSocketMulCell<int>>();
    std::shared_ptr<UdpCounter> counter = std::make_shared<UdpCounter>();

    bool Connect() {
        VORODE::GameThreadSingleton::instance().Cache();
        cell->RegisterReceiver(counter);
        cell->SetIp("127.0.0.1");
        cell->SetPort(peer.port());
        cell->ConnectAsync();
        return FramesUntil(player, [&] { return counter->connected; });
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
    auto& [player, peer, cell, counter] = setup;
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
        while (counter->datagrams < target && std::chrono::steady_clock::now() < deadline)
            player.RunFrame(1.0f / 60.0f);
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
    auto& [player, peer, cell, counter] = setup;
    auto datagram = std::make_shared<std::vector<std::uint8_t>>(testsupport::Pattern(1024));
    for (auto _ : r_state) benchmark::DoNotOptimize(cell->SendBuffer(datagram));
    r_state.SetItemsProcessed(static_cast<std::int64_t>(r_state.iterations()));
    cell->DisConnect();
}
BENCHMARK(BM_UdpSendOnMainThread);

}  // namespace

BENCHMARK_MAIN();
