/*
 * Runs TCP sockets over real loopback connections and checks what their receivers are told, on
 * which thread and in what order. Connect outcomes and received bytes pass through the main-thread
 * queue, so they show up only while a test runs frames; send outcomes arrive on another thread.
 * That is why most checks wait with FramesUntil for a condition instead of looking once. A
 * recorder collects the callbacks, and small receivers written for one case replace or join it
 * where blocking, volume or exceptions matter. Port, address and additional receivers are set
 * before the connect they are meant for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <semaphore>
#include <thread>

#include "net/tcp/GameSocketMulCell.h"
#include "net/tcp/NetComponent.h"
#include "tests/net/NetFixture.h"
#include "tests/support/LoopbackPeer.h"

namespace nettest {
namespace {

using VORODE::SOCKET::SocketError;
using Cell = VORODE::SOCKET::TCP::GameSocketMulCell<int>;
using testsupport::BytesOf;
using testsupport::Pattern;
using testsupport::TcpPeer;

// Moves the bytes into a shared buffer. Tests that keep the pointer can later tell the very same
// buffer from an equal copy.
core::Bytes Share(std::vector<std::uint8_t> r_bytes) {
    return std::make_shared<std::vector<std::uint8_t>>(std::move(r_bytes));
}

// Gives every test a fresh peer, cell and recorder. The tag 3 set here is what the callbacks and
// log lines are checked for. The peer is declared first and so outlives the fixture's own
// reference to the cell.
class TcpSocketTest : public NetTest {
protected:
    TcpSocketTest() {
        cell->SetTag(3);
        cell->SetIp("127.0.0.1");
        cell->RegisterReceiver(receiver);
    }

    // Connects the cell to the peer and waits for the outcome on both ends.
    void Connect() {
        // The port is always the fixture peer's, so a test that needs another peer sets the port
        // and calls ConnectAsync itself.
        cell->SetPort(peer.port());
        cell->ConnectAsync();
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == 1; }));
        ASSERT_EQ(receiver->Of("connect")[0].code, 0);
    }

    TcpPeer peer;
    std::shared_ptr<Cell> cell = std::make_shared<Cell>();
    std::shared_ptr<TcpRecorder> receiver = std::make_shared<TcpRecorder>(m_main);
};

TEST_F(TcpSocketTest, ConnectsAndDeliversReceivedBytesInChunksOnTheMainThreadAfterTheOutcome) {
    Connect();
    EXPECT_TRUE(cell->connected());
    // With at most 4096 bytes in a chunk, 100000 bytes need at least 25 of them, so the order
    // between chunks is tested as well.
    const std::vector<std::uint8_t> sent = Pattern(100000);
    peer.Write(sent);
    ASSERT_TRUE(FramesUntil([&] { return receiver->Received().size() == sent.size(); }));

    EXPECT_EQ(receiver->Received(), sent);
    const std::vector<Seen> all = receiver->All();
    EXPECT_EQ(all.front().kind, "connect");
    for (const Seen& seen : all) {
        EXPECT_TRUE(seen.onMain) << seen.kind;
        EXPECT_EQ(seen.tag, 3);
        if (seen.kind == "receive") {
            EXPECT_GT(seen.buffer->size(), 0u);
            EXPECT_LE(seen.buffer->size(), 4096u);
        }
    }
}

TEST_F(TcpSocketTest, SendsWholeBuffersInCallOrderAndReportsEachOnTheIoThread) {
    Connect();
    // The 1 MiB buffer between two tiny ones would show a send that was cut short or overtaken by
    // the next.
    std::vector<core::Bytes> buffers{Share(BytesOf("first")), Share(Pattern(1 << 20, 7)), Share(BytesOf("last"))};
    std::vector<std::uint8_t> expected;
    for (const auto& buffer : buffers) {
        ASSERT_TRUE(cell->SendBuffer(buffer));
        expected.insert(expected.end(), buffer->begin(), buffer->end());
    }
    // The bytes are read before any further FramesUntil, so sending can't depend on frames being
    // run.
    EXPECT_EQ(peer.Read(expected.size()), expected);
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("send") == 3; }));

    // Each outcome carries its own buffer, in the order the sends went out.
    std::vector<core::Bytes> reported;
    for (const Seen& send : receiver->Of("send")) {
        EXPECT_TRUE(send.success);
        EXPECT_FALSE(send.onMain);
        reported.push_back(send.buffer);
    }
    // Comparing shared pointers compares addresses, so a copy with equal content would fail here.
    EXPECT_EQ(reported, buffers) << "the very buffers that were sent, in call order";
}

// Takes its time over each send outcome and notes how many it was in at once.
class SlowSendReceiver final : public VORODE::SOCKET::TCP::IMultipleSocketReceiver<int> {
public:
    void OnConnectComplete(const int&, SocketError) override {}
    void OnSendComplete(const int&, bool, const core::Bytes&) override {
        // The incremented value includes this call, so 1 means that no other call is inside.
        const int inside = ++m_inside;
        int most = m_most.load();
        // Raises the maximum without a lock. A failed exchange loads the current value into most,
        // so the loop ends as soon as another thread has recorded the same or a higher number.
        while (inside > most && !m_most.compare_exchange_weak(most, inside)) {
        }
        // Staying inside for 20 ms gives a second outcome time to overlap, if overlapping were
        // possible.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The call leaves before it counts as done, so once Done() reaches the number of sends the
        // maximum is final.
        --m_inside;
        ++m_done;
    }
    void OnReceive(const int&, const core::Bytes&) override {}
    int Most() const { return m_most; }
    int Done() const { return m_done; }

private:
    std::atomic<int> m_inside{0};
    std::atomic<int> m_most{0};
    std::atomic<int> m_done{0};
};

TEST_F(TcpSocketTest, SendOutcomesReachTheReceiversOneAtATimeWhateverThreadsTheyCompleteOn) {
    auto slow = std::make_shared<SlowSendReceiver>();
    cell->RegisterReceiver(slow);
    Connect();
    constexpr int kSends = 8;
    for (int i = 0; i < kSends; ++i) ASSERT_TRUE(cell->SendBuffer(Share(Pattern(1000, i))));
    EXPECT_EQ(peer.Read(kSends * 1000).size(), kSends * 1000u);
    // Delivered one after another, eight outcomes of 20 ms take at least 160 ms, well after the
    // peer has the bytes.
    ASSERT_TRUE(FramesUntil([&] { return slow->Done() == kSends; }));
    EXPECT_EQ(slow->Most(), 1);
}

// Holds its first send outcome until let go.
class StuckSendReceiver final : public VORODE::SOCKET::TCP::IMultipleSocketReceiver<int> {
public:
    void OnConnectComplete(const int&, SocketError) override {}
    void OnSendComplete(const int&, bool, const core::Bytes&) override {
        // Set before blocking, so that Inside() tells the test the delivering thread is now held.
        m_inside.store(true);
        m_release.acquire();
    }
    void OnReceive(const int&, const core::Bytes&) override {}
    bool Inside() const { return m_inside.load(); }
    void Release() { m_release.release(); }

private:
    std::atomic<bool> m_inside{false};
    // Starts without a permit, so the first outcome blocks. A Release() that comes early isn't
    // lost, because the semaphore keeps it.
    std::binary_semaphore m_release{0};
};

TEST_F(TcpSocketTest, ASendOutcomeThatTakesLongHoldsUpNoReceivedBytes) {
    auto stuck = std::make_shared<StuckSendReceiver>();
    cell->RegisterReceiver(stuck);
    Connect();
    ASSERT_TRUE(cell->SendBuffer(Share(BytesOf("ping"))));
    EXPECT_EQ(peer.Read(4), BytesOf("ping"));
    // The peer may write only once the callback is known to be stuck; otherwise the bytes could
    // arrive before anything held them up.
    ASSERT_TRUE(FramesUntil([&] { return stuck->Inside(); }));

    const std::vector<std::uint8_t> sent = Pattern(50000, 5);
    peer.Write(sent);
    // The result is stored instead of asserted at once: a failing ASSERT would return before
    // Release() and leave the delivering thread blocked during teardown.
    const bool arrived = FramesUntil([&] { return receiver->Received().size() == sent.size(); });
    stuck->Release();
    ASSERT_TRUE(arrived) << "bytes wait for the game's send outcome";
    EXPECT_EQ(receiver->Received(), sent);
}

TEST_F(TcpSocketTest, SendWithoutASocketOrWithoutABufferIsRefusedAndRaisesNothing) {
    // Nothing has been connected yet, so there is no socket to send on.
    EXPECT_FALSE(cell->SendBuffer(Share(BytesOf("x"))));
    Connect();
    EXPECT_FALSE(cell->SendBuffer(nullptr));
    // The frames give a wrongly raised outcome the chance to appear before the count is checked.
    SettleFrames();
    EXPECT_EQ(receiver->Count("send"), 0u);
}

TEST_F(TcpSocketTest, ARefusedConnectionIsReportedWithItsNumberAndClosesTheSocket) {
    cell->SetPort(TcpPeer::UnusedPort());
    cell->ConnectAsync();
    // The outcome is queued before the socket is closed and the line written (see the time-out
    // case): both are waited for.
    ASSERT_TRUE(
        FramesUntil([&] { return receiver->Count("connect") == 1 && Logged("TCP连接失败 : ConnectionRefused"); }));
    // Codes are Winsock numbers: 10061 is connection refused, whatever errno the platform uses for
    // it.
    EXPECT_EQ(receiver->Of("connect")[0].code, 10061);
    EXPECT_TRUE(receiver->Of("connect")[0].onMain);
    EXPECT_FALSE(cell->connected());
    EXPECT_FALSE(cell->SendBuffer(Share(BytesOf("x"))));
}

TEST_F(TcpSocketTest, AnUnresolvableNameIsHostUnreachableOnTheNextFrameWithoutASocket) {
    // The table has no entries, so the lookup finds no address for the name.
    TableResolver resolver;
    cell->SetIp("nowhere.invalid");
    cell->SetPort(peer.port());
    cell->ConnectAsync();
    // The lookup has already failed, yet the receiver isn't called from inside ConnectAsync. One
    // frame later the outcome is there.
    EXPECT_EQ(receiver->Count("connect"), 0u) << "delivered through the main-thread queue";
    Frame();
    ASSERT_EQ(receiver->Count("connect"), 1u);
    // 10065 is Winsock's number for host unreachable.
    EXPECT_EQ(receiver->Of("connect")[0].code, 10065);
    EXPECT_TRUE(Logged("TCP nowhere.invalid -> dns解析失败"));
    EXPECT_FALSE(cell->SendBuffer(Share(BytesOf("x"))));
}

TEST_F(TcpSocketTest, AHostNameIsLookedUpAndItsFirstAddressUsed) {
    TableResolver resolver;
    // The order of the two entries is the point. The second address is from a range reserved for
    // documentation, so Connect() can reach the peer only through the first.
    resolver.Add("game.test", platform::sockets::IpAddress::Loopback());
    resolver.Add("game.test", *platform::sockets::IpAddress::Parse("192.0.2.1"));
    cell->SetIp("game.test");
    Connect();
}

TEST_F(TcpSocketTest, APortOutOfRangeIsRefusedInsteadOfReachingAnotherPort) {
    // Cut to 16 bits, this number is the peer's own port again: 65536 + 5000 = 70536 becomes 5000.
    // A cell that truncated it would connect to the peer, which the last check rules out.
    cell->SetPort(65536 + peer.port());
    cell->ConnectAsync();
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == 1; }));
    EXPECT_EQ(receiver->Of("connect")[0].code, static_cast<int>(SocketError::InvalidArgument));
    EXPECT_FALSE(peer.Accept(std::chrono::milliseconds(50)));
}

// Checks a stream made of one piece sent again and again, without keeping it.
class StreamChecker final : public VORODE::SOCKET::TCP::IMultipleSocketReceiver<int> {
public:
    explicit StreamChecker(std::vector<std::uint8_t> r_piece) : m_piece(std::move(r_piece)) {}
    void OnConnectComplete(const int&, SocketError) override {}
    void OnSendComplete(const int&, bool, const core::Bytes&) override {}
    // Compares each byte with the piece at a running offset that wraps at its end. The offset
    // carries over from chunk to chunk, so a lost, repeated or swapped chunk shows up as wrong
    // bytes.
    void OnReceive(const int&, const core::Bytes& r_buffer) override {
        if (r_buffer->empty() || r_buffer->size() > VORODE::SOCKET::TCP::NetComponent::kReceiveSize) wrongSize = true;
        for (std::uint8_t byte : *r_buffer) {
            if (byte != m_piece[m_offset]) wrongByte = true;
            m_offset = (m_offset + 1) % m_piece.size();
        }
        received += r_buffer->size();
    }
    // Plain members are enough, because received bytes are delivered on the main thread, which is
    // also where the test reads them.
    std::size_t received = 0;
    bool wrongSize = false, wrongByte = false;

private:
    std::vector<std::uint8_t> m_piece;
    std::size_t m_offset = 0;
};

// A peer that sends far more than the main thread takes: what is held for the main thread stops
// growing at the limit (reading pauses, and the peer's sends back up until it can send no more),
// and once frames run every byte arrives, in order, in chunks.
TEST_F(TcpSocketTest, AFloodIsHeldOnlyUpToTheLimitAndArrivesWholeOnceFramesRun) {
    using VORODE::SOCKET::TCP::NetComponent;
    constexpr std::size_t kFlood = std::size_t{64} << 20;
    // An odd length, so that a chunk delivered out of place can't line up with the pattern.
    const std::vector<std::uint8_t> piece = Pattern((1 << 20) + 7);
    Connect();
    cell->UnRegisterReceiver(receiver);  // it would keep every chunk
    auto checker = std::make_shared<StreamChecker>(piece);
    cell->RegisterReceiver(checker);
    // Shared by the writer thread and the test, hence atomic. It grows after a write has returned,
    // so a write that is still blocked isn't counted.
    std::atomic<std::size_t> written{0};
    // A jthread joins when it is destroyed. Declared after the values it captures, it is finished
    // before they go, also when an ASSERT leaves the test early.
    std::jthread writer([&] {
        while (written.load() < kFlood) {
            // The last piece is cut to fit. 63 full pieces of 1048583 bytes leave 1048135 of the
            // 64 MiB, so the 64th is 448 bytes short.
            const std::size_t size = std::min(piece.size(), kFlood - written.load());
            peer.Write(std::vector<std::uint8_t>(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(size)));
            written += size;
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits by sleeping and runs no frames, so nothing is taken from the pending bytes while they
    // grow.
    while (cell->PendingReceiveBytes() < NetComponent::kPendingLimit && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(cell->PendingReceiveBytes(), NetComponent::kPendingLimit);
    // Reading has paused: however long the main thread stays away, no more is taken in.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The limit may be passed by one read: with one byte of room left, a full read still ends at
    // kPendingLimit + kReadSize - 1.
    EXPECT_LT(cell->PendingReceiveBytes(), NetComponent::kPendingLimit + NetComponent::kReadSize);
    EXPECT_LT(written.load(), kFlood) << "the peer could send it all: nothing held it back";
    EXPECT_EQ(checker->received, 0u);

    // Running frames drains the held bytes, which lets reading resume and unblocks the writer, so
    // the flood completes only if that cycle keeps going.
    ASSERT_TRUE(FramesUntil([&] { return checker->received == kFlood; }, std::chrono::seconds(60)))
        << checker->received;
    EXPECT_FALSE(checker->wrongByte);
    EXPECT_FALSE(checker->wrongSize);
    EXPECT_EQ(cell->PendingReceiveBytes(), 0u);
}

TEST_F(TcpSocketTest, APeerThatClosesEndsReceptionSilently) {
    Connect();
    peer.Write(BytesOf("bye"));
    peer.CloseConnection();
    // The bytes sent ahead of the close must still be delivered.
    ASSERT_TRUE(FramesUntil([&] { return receiver->Received().size() == 3; }));
    // Leaves time for an error line about the close to be written, so that finding none means
    // something.
    SettleFrames();
    EXPECT_TRUE(log().Texts(platform::log::Level::Error).empty());
}

TEST_F(TcpSocketTest, APeerThatResetsEndsReceptionAndLaterSendsFail) {
    cell->SetLog(true);
    // The byte dump is part of the failure line checked at the end, so both log switches are on
    // before connecting.
    cell->SetLogBinary(true);
    Connect();
    peer.ResetConnection();
    ASSERT_TRUE(FramesUntil([&] { return Logged("TCP接收数据错误 : 服务器已断开连接"); }));
    // The cell still has its socket after the reset, so the send is accepted. The failure comes
    // later, through the outcome.
    EXPECT_TRUE(cell->SendBuffer(Share(BytesOf("x"))));
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("send") == 1; }));
    EXPECT_FALSE(receiver->Of("send")[0].success);
    // 120 is the code of 'x'. The dump puts a comma after every byte and the tag text begins with
    // another, which gives the two commas in a row.
    EXPECT_TRUE(Logged("TCP发送消息失败 : 120,, tag = 3"));
}

TEST_F(TcpSocketTest, AnIpv6AddressGetsASocketOfItsFamily) {
    TcpPeer six(16, true);
    cell->SetIp("::1");
    cell->SetPort(six.port());
    cell->ConnectAsync();
    ASSERT_TRUE(six.Accept());
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == 1; }));
    EXPECT_EQ(receiver->Of("connect")[0].code, 0);
    six.Write(BytesOf("v6"));
    ASSERT_TRUE(FramesUntil([&] { return receiver->Received().size() == 2; }));
}

TEST_F(TcpSocketTest, ReconnectingClosesTheOldConnectionWhoseLoopEndsAborted) {
    Connect();
    // A second listener, so that the old and the new connection can be observed separately.
    TcpPeer second;
    cell->SetPort(second.port());
    cell->ConnectAsync();
    ASSERT_TRUE(second.Accept());
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == 2; }));
    ASSERT_TRUE(FramesUntil([&] { return Logged("TCP接收数据错误 : SocketError.OperationAborted"); }));
    // An empty read means that the connection ended or nothing came within two seconds; the peer
    // gets no data either way.
    EXPECT_EQ(peer.Read(1, std::chrono::milliseconds(2000)).size(), 0u) << "the old peer sees the close";

    second.Write(BytesOf("new"));
    // The first connection carried no data, so a total of three bytes can only come from the
    // second.
    ASSERT_TRUE(FramesUntil([&] { return receiver->Received().size() == 3; }));
    EXPECT_EQ(receiver->Of("connect")[1].code, 0);
}

TEST_F(TcpSocketTest, DisconnectLogsWithTheTagEveryTimeAndClosesTheConnection) {
    // Switched on before Connect(), because the lines about the start and the result of connecting
    // are checked too.
    cell->SetLog(true);
    Connect();
    cell->DisConnect();
    // There is nothing left to close the second time, but the line is still written, which makes
    // two.
    cell->DisConnect();
    EXPECT_EQ(LoggedCount("TCP断开, tag = 3"), 2u);
    EXPECT_FALSE(cell->connected());
    EXPECT_EQ(peer.Read(1, std::chrono::milliseconds(2000)).size(), 0u);
    EXPECT_TRUE(Logged("TCP开始连接 ip = 127.0.0.1 , port = " + std::to_string(peer.port()) + ", tag = 3"));
    EXPECT_TRUE(Logged("TCP连接127.0.0.1." + std::to_string(peer.port()) + " 结果 : Success, tag = 3"));
}

TEST_F(TcpSocketTest, ByteDumpsAreWrittenOnlyWithBothLogSwitches) {
    cell->SetLog(true);
    Connect();
    ASSERT_TRUE(cell->SendBuffer(Share({1, 2, 255})));
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("send") == 1; }));
    // Checked after the send has completed with only the first switch on, so the missing dump
    // isn't just a late one.
    EXPECT_FALSE(Logged("TCP发送消息成功"));

    cell->SetLogBinary(true);
    ASSERT_TRUE(cell->SendBuffer(Share({1, 2, 255})));
    peer.Write({9, 8});
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("send") == 2 && receiver->Received().size() == 2; }));
    EXPECT_TRUE(Logged("TCP准备发送消息的二进制: 1,2,255,"));
    EXPECT_TRUE(Logged("TCP发送消息成功 : 1,2,255,, tag = 3"));
    EXPECT_TRUE(Logged("TCP收到二进制: 9,8,, tag = 3"));
}

TEST_F(TcpSocketTest, DestroyDisconnectsButKeepsTagAndReceiversForTheNextConnect) {
    Connect();
    cell->Destroy();
    EXPECT_FALSE(cell->connected());
    TcpPeer second;
    cell->SetPort(second.port());
    cell->ConnectAsync();
    ASSERT_TRUE(second.Accept());
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == 2; }));
    // Neither the tag nor the recorder was set again after Destroy(), so both must have survived
    // it.
    EXPECT_EQ(receiver->Of("connect")[1].tag, 3);
}

TEST_F(TcpSocketTest, ASocketDroppedWhileDataArrivesCallsNothingAfterwards) {
    Connect();
    peer.Write(Pattern(50000));
    // Gives up the fixture's reference while received data may be on its way to the main thread.
    cell.reset();
    SettleFrames();
    // How much had been delivered by then depends on timing, so only the upper bound is fixed.
    EXPECT_LE(receiver->Received().size(), 50000u);
    EXPECT_EQ(peer.Read(1, std::chrono::milliseconds(2000)).size(), 0u) << "the connection is closed with its socket";
}

// A socket whose OnReceive throws for the first chunk it gets.
class ThrowingSocket final : public VORODE::SOCKET::TCP::GameSocketBase {
public:
    // Called in the most derived destructor, while the overrides and the members they write to
    // still exist. In a base destructor, this class's members would already be gone.
    ~ThrowingSocket() override { CloseGate(); }
    void OnConnectCallback(SocketError r_error) override { connected = r_error == SocketError::Success; }
    void OnSendMsgCallback(bool, const core::Bytes&) override {}
    void OnReceive(const core::Bytes& r_buffer) override {
        // The bytes are stored before the throw, so the refused chunk is still part of the
        // compared total.
        received.insert(received.end(), r_buffer->begin(), r_buffer->end());
        if (++chunks == 1) throw std::runtime_error("the first chunk is refused");
    }
    std::atomic<bool> connected{false};
    std::vector<std::uint8_t> received;
    int chunks = 0;
};

// Chunks of one read go to the main thread together: one whose OnReceive throws costs none of
// those after it, and the failure still reaches the frame that ran it.
TEST_F(TcpSocketTest, AChunkWhoseReceiverThrowsCostsNoneOfTheChunksAfterIt) {
    auto socket = std::make_shared<ThrowingSocket>();
    socket->SetIp("127.0.0.1");
    socket->SetPort(peer.port());
    socket->ConnectAsync();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(FramesUntil([&] { return socket->connected.load(); }));
    // One write of a few chunks, which the socket reads at once.
    const std::vector<std::uint8_t> sent = Pattern(3 * 4096 + 100);
    peer.Write(sent);
    ASSERT_TRUE(FramesUntil([&] { return socket->received.size() == sent.size(); }));
    EXPECT_EQ(socket->received, sent);
    EXPECT_GE(socket->chunks, 4);
    EXPECT_TRUE(Logged("the first chunk is refused"));
    // The chunk that threw must be taken off the count as well, otherwise its bytes would remain
    // pending here.
    EXPECT_EQ(socket->PendingReceiveBytes(), 0u);
}

// Connect time-outs, with the delayed-call checker's passes stepped by the test.
class TcpTimeOutTest : public TcpSocketTest {
protected:
    // The checker now waits on the test's sleeper, so its passes follow Release() calls. Installed
    // before the test body runs, and so before any connect.
    TcpTimeOutTest() { VORODE::GameThreadSingleton::SetCheckerSleeper(sleeper); }
    ~TcpTimeOutTest() override {
        // The cell is dropped before the player shuts down, and the stepped sleeper is removed
        // only after that. The fixture's peer and recorder still exist throughout, as they belong
        // to the base class.
        cell.reset();
        ShutDownPlayer();
        VORODE::GameThreadSingleton::SetCheckerSleeper(nullptr);
    }
    // Lets checker passes go by, a frame after each, until r_done holds.
    bool PassesUntil(const std::function<bool()>& r_done) {
        // Gives up after 200 passes. The short sleep lets the checker's thread act on the release
        // before the frame picks up what it queued, and the final call to r_done takes the last
        // frame into account.
        for (int i = 0; i < 200 && !r_done(); ++i) {
            sleeper->Release(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        return r_done();
    }

    std::shared_ptr<platform::clock::SteppedSleeper> sleeper = std::make_shared<platform::clock::SteppedSleeper>();
};

TEST_F(TcpTimeOutTest, AConnectThatTimesOutReportsTimedOutOnceAndItsLateCompletionNothing) {
    TcpPeer full(0);
    // With the listener full, the connect stays pending instead of succeeding or being refused, so
    // the time-out decides.
    full.Fill();
    cell->SetPort(full.port());
    // Given in seconds, logged in milliseconds: 0.4 becomes the 400 in the line checked below.
    cell->SetConnectTimeOut(0.4f);
    cell->ConnectAsync();
    // The outcome is queued for the main thread before the socket is closed and the failure
    // line written, so the main thread may see it first.
    ASSERT_TRUE(PassesUntil([&] { return receiver->Count("connect") == 1 && Logged("TCP连接失败 : TimedOut"); }));
    // 10060 is Winsock's number for a timed-out connection.
    EXPECT_EQ(receiver->Of("connect")[0].code, 10060);
    EXPECT_TRUE(Logged("TCP连接服务器时间超过400毫秒"));
    // Closing the socket also ends the pending connect. These frames would deliver a second
    // outcome if that late completion were reported.
    SettleFrames();
    EXPECT_EQ(receiver->Count("connect"), 1u);
    EXPECT_EQ(LoggedCount("TCP连接失败"), 1u);
    EXPECT_FALSE(cell->connected());
}

TEST_F(TcpTimeOutTest, AConnectThatSucceedsFirstKeepsItsConnectionWhenTheTimeOutWouldHaveFired) {
    cell->SetConnectTimeOut(0.4f);
    Connect();
    // The passes come after the connection stands, when a time-out still armed would have its
    // chance to fire and close it.
    for (int i = 0; i < 10; ++i) sleeper->Release(1);
    SettleFrames();
    EXPECT_EQ(receiver->Count("connect"), 1u);
    EXPECT_FALSE(Logged("TCP连接服务器时间超过"));
    peer.Write(BytesOf("still here"));
    ASSERT_TRUE(FramesUntil([&] { return receiver->Received().size() == 10; }));
    // The delayed call for the time-out must be gone, not merely without effect.
    EXPECT_EQ(VORODE::GameThreadSingleton::instance().PendingDelayCount(), 0u);
}

TEST_F(TcpTimeOutTest, WithoutATimeOutNoDelayIsRegistered) {
    TcpPeer full(0);
    full.Fill();
    cell->SetPort(full.port());
    cell->ConnectAsync();
    // Checked while the connect is still pending, so a delay registered for it would be counted.
    EXPECT_EQ(VORODE::GameThreadSingleton::instance().PendingDelayCount(), 0u);
    cell->DisConnect();
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == 1; }));
    // 995 is the Windows code for an aborted operation, here caused by the DisConnect().
    EXPECT_EQ(receiver->Of("connect")[0].code, 995) << "a disconnect while connecting aborts the connect";
}

}  // namespace
}  // namespace nettest
