/*
 * Runs a tagged UDP cell against real loopback sockets and checks what its receiver, its peer and
 * the log see of connecting, sending, receiving and closing. The fixture supplies the peer, the
 * cell and a recorder. A test connects first, and where the peer must answer, it sends one
 * datagram to learn the cell's port and lets the peer send there. Receiver events are awaited by
 * stepping frames, so expectations about them follow a FramesUntil. One test goes below the cell
 * and drives the component directly, polling by time instead of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <latch>
#include <memory>
#include <thread>

#include "core/async/ThreadPool.h"

#include "net/udp/GameSocketMulCell.h"
#include "net/udp/NetComponent.h"
#include "tests/net/NetFixture.h"
#include "tests/support/LoopbackPeer.h"

namespace nettest {
namespace {

using Cell = VORODE::SOCKET::UDP::GameSocketMulCell<int>;
using testsupport::BytesOf;
using testsupport::Pattern;
using testsupport::UdpPeer;

// Share({}) gives a buffer of zero bytes, which is a different case from the null buffer; the log
// switch test sends both.
core::Bytes Share(std::vector<std::uint8_t> r_bytes) {
    return std::make_shared<std::vector<std::uint8_t>>(std::move(r_bytes));
}

// Both constants are fragments searched for in the log, so they have to match the socket code's
// text exactly.
constexpr const char* kReceptionEnded = "UDP接收结束 : 服务器发来空数据报";
constexpr const char* kNotConnected = "UDP VORODE.SOCKET.UDP.NetComponent.SendBuffer error = socket还没连接";

// The members go before the base destructor shuts the player down, so the fixture's hold on the
// cell is released while the player still runs.
class UdpSocketTest : public NetTest {
protected:
    UdpSocketTest() {
        // The expected log lines and recorded events spell out this 5, so changing it means
        // changing them too.
        cell->SetTag(5);
        cell->SetIp("127.0.0.1");
        cell->RegisterReceiver(receiver);
    }

    void Connect(std::uint16_t r_port) {
        cell->SetPort(r_port);
        cell->ConnectAsync();
        // Reading the count after the call relies on the outcome reaching the receiver only while
        // frames run. Waiting for one more than that count, rather than for 1, lets a test connect
        // twice.
        const std::size_t before = receiver->Count("connect");
        ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == before + 1; }));
        ASSERT_EQ(receiver->Of("connect").back().failure, "");
    }
    // Sends one datagram to the peer, so that the socket is bound; answers the cell's port.
    std::uint16_t Hello() {
        EXPECT_TRUE(cell->SendBuffer(Share(BytesOf("hello"))));
        auto datagram = peer.Receive();
        EXPECT_TRUE(datagram);
        // A missing datagram answers port 0, after the expectation above has already marked the
        // test as failed.
        return datagram ? datagram->fromPort : 0;
    }

    UdpPeer peer;
    std::shared_ptr<Cell> cell = std::make_shared<Cell>();
    std::shared_ptr<UdpRecorder> receiver = std::make_shared<UdpRecorder>(m_main);
};

TEST_F(UdpSocketTest, ASendRightAfterConnectAsyncIsRefusedBecauseTheStepHasNotRun) {
    // Every pool thread is kept busy, so the connect step cannot have run before the send. The
    // pool's threads share what they wait on, as they may still be leaving the wait when the test
    // has ended, and they are let go whatever the test's outcome.
    struct Hold {
        std::latch release{1};
        std::atomic<unsigned> busy{0};
        std::atomic<bool> released{false};
        // A latch may not be counted down below zero. The exchange lets only the first of the two
        // callers, the test body or the guard, do the counting.
        void LetGo() {
            if (!released.exchange(true)) release.count_down();
        }
    };
    const auto hold = std::make_shared<Hold>();
    // This is a scope guard, not an owner: its deleter frees nothing and only opens the latch, so
    // a failed ASSERT cannot leave the pool threads blocked. It is declared after hold and thus
    // runs while hold still keeps the object alive.
    const std::unique_ptr<Hold, void (*)(Hold*)> letGoAtEnd(hold.get(), [](Hold* p) { p->LetGo(); });
    // hardware_concurrency may answer 0, hence the floor of 2. The spin below ends only once this
    // many tasks are inside at the same moment, so the pool must run at least that many at once.
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < threads; ++i)
        core::ThreadPool::Shared().Run([hold] {
            ++hold->busy;
            hold->release.wait();
        });
    while (hold->busy < threads) std::this_thread::yield();
    cell->SetPort(peer.port());
    cell->ConnectAsync();
    EXPECT_FALSE(cell->SendBuffer(Share(BytesOf("early"))));
    // The log switch has not been turned on here, yet the line is expected: a missing socket is
    // reported regardless.
    EXPECT_TRUE(Logged(kNotConnected));
    hold->LetGo();
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == 1; }));
    EXPECT_TRUE(cell->SendBuffer(Share(BytesOf("later"))));
}

TEST_F(UdpSocketTest, DatagramsGoBothWaysAndArriveOnTheMainThreadAfterTheOutcome) {
    Connect(peer.port());
    EXPECT_TRUE(cell->connected());
    const std::uint16_t cellPort = Hello();
    peer.SendTo(cellPort, BytesOf("one"));
    // 65500 bytes is the largest datagram that is still delivered; the test of the dropped one
    // goes just past it.
    peer.SendTo(cellPort, Pattern(65500));
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("receive") == 2; }));

    // Taken as one list over all kinds, so that the connect outcome can be shown to come before
    // both datagrams.
    const std::vector<Seen> all = receiver->All();
    EXPECT_EQ(all.front().kind, "connect");
    for (const Seen& seen : all) {
        EXPECT_TRUE(seen.onMain);
        EXPECT_EQ(seen.tag, 5);
    }
    EXPECT_EQ(*receiver->Of("receive")[0].buffer, BytesOf("one"));
    EXPECT_EQ(*receiver->Of("receive")[1].buffer, Pattern(65500));
}

TEST_F(UdpSocketTest, OnlyTheEndpointIsListenedToAndItsEmptyDatagramEndsReception) {
    cell->SetLog(true);
    Connect(peer.port());
    const std::uint16_t cellPort = Hello();
    UdpPeer stranger;
    stranger.SendTo(cellPort, BytesOf("intruder"));
    stranger.SendTo(cellPort, {});  // a stranger's empty datagram ends nothing
    // The stranger sends first. Had its bytes been accepted, "intruder" would be recorded ahead of
    // "before", and had its empty datagram counted, "before" would not arrive.
    peer.SendTo(cellPort, BytesOf("before"));
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("receive") == 1; }));
    // The endpoint's empty datagram is its end signal: nothing after it is received.
    peer.SendTo(cellPort, {});
    ASSERT_TRUE(FramesUntil([&] { return Logged(kReceptionEnded); }));
    peer.SendTo(cellPort, BytesOf("after"));
    SettleFrames();
    ASSERT_EQ(receiver->Count("receive"), 1u);
    EXPECT_EQ(*receiver->Of("receive")[0].buffer, BytesOf("before"));
    EXPECT_TRUE(cell->connected()) << "the socket stays until it is disconnected";
}

TEST_F(UdpSocketTest, ADatagramLongerThanTheBufferIsDroppedNotDeliveredCut) {
    cell->SetLog(true);
    Connect(peer.port());
    const std::uint16_t cellPort = Hello();
    // 65507 is the largest UDP payload over IPv4 (65535 less 20 bytes of IP header and 8 of UDP
    // header), 7 more than the limit. That "next" is the first thing received shows both that no
    // cut piece came through and that reception went on.
    peer.SendTo(cellPort, Pattern(65507));
    peer.SendTo(cellPort, BytesOf("next"));
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("receive") == 1; }));
    EXPECT_EQ(*receiver->Of("receive")[0].buffer, BytesOf("next"));
    EXPECT_TRUE(Logged("UDP接收数据错误 : 数据报超过65500字节，已丢弃"));
}

TEST_F(UdpSocketTest, ASecondConnectWhileOpenReportsSuccessAndKeepsTheFirstEndpoint) {
    Connect(peer.port());
    UdpPeer other;
    // Connect itself asserts an empty failure text, so this second attempt must report success
    // even though the port it names is not taken up.
    Connect(other.port());
    EXPECT_EQ(receiver->Count("connect"), 2u);
    ASSERT_TRUE(cell->SendBuffer(Share(BytesOf("where"))));
    EXPECT_TRUE(peer.Receive());
    // Proving that nothing arrives costs the whole wait, so it is kept to 50 ms.
    EXPECT_FALSE(other.Receive(std::chrono::milliseconds(50)));
}

// The connect outcome goes out with no lock of the component held. Its handlers take the owner's
// gate, inside which the main thread may be running a receiver that sends; a step that held the
// component's lock meanwhile would wait for the gate while the sender waited for the lock. Here
// every outcome (the first connect's and a second one's, found open) waits until another thread
// has used the component.
TEST_F(UdpSocketTest, TheConnectOutcomeIsRaisedWithTheComponentFreeForOtherThreads) {
    auto component = std::make_shared<VORODE::SOCKET::UDP::NetComponent>();
    struct Asked {
        std::mutex mutex;
        std::condition_variable answered;
        int answers = 0;
    };
    auto asked = std::make_shared<Asked>();
    std::atomic<int> outcomes{0}, answeredInTime{0};
    // The handler holds the component by raw pointer, since a shared one stored in the component's
    // own callback would keep it alive forever. The detached thread shares asked, because it may
    // outlast the handler.
    component->onConnectCallback.Add([&, asked, raw = component.get()](const std::exception_ptr&) {
        std::thread([asked, raw] {
            (void)raw->connected();
            std::scoped_lock lock(asked->mutex);
            ++asked->answers;
            asked->answered.notify_all();
        }).detach();
        std::unique_lock lock(asked->mutex);
        // Answers add up over the rounds: the first outcome waits for 1 and the second for 2, so
        // the first round's answer cannot satisfy the second.
        const int expected = outcomes.load() + 1;
        if (asked->answered.wait_for(lock, std::chrono::seconds(5), [&] { return asked->answers >= expected; }))
            ++answeredInTime;
        // Counted last, so that once the main thread sees the outcome, answeredInTime is already
        // settled.
        ++outcomes;
    });
    for (int round = 1; round <= 2; ++round) {
        component->ConnectAsync("127.0.0.1", peer.port());
        // Longer than the handler's 5 seconds, so a blocked asker shows up as a missing answer in
        // time and not as a missing outcome.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (outcomes.load() < round && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(outcomes.load(), 2);
    EXPECT_EQ(answeredInTime.load(), 2);
    // The askers of a failed run finish only once the lock is free; let them before the end.
    component->DisConnect();
    std::unique_lock lock(asked->mutex);
    asked->answered.wait_for(lock, std::chrono::seconds(5), [&] { return asked->answers >= outcomes.load(); });
}

TEST_F(UdpSocketTest, DisconnectClosesAndASendAfterItIsRefusedWithTheLine) {
    cell->SetLog(true);
    Connect(peer.port());
    Hello();
    cell->DisConnect();
    EXPECT_FALSE(cell->connected());
    EXPECT_FALSE(cell->SendBuffer(Share(BytesOf("late"))));
    EXPECT_TRUE(Logged(kNotConnected));
    // Closing also ends the reception under way, which reports itself as aborted. That line comes
    // from elsewhere than this call, so frames are run until it appears.
    ASSERT_TRUE(FramesUntil([&] { return Logged("UDP接收数据错误 : SocketError.OperationAborted"); }));
    cell->DisConnect();  // nothing left to close
}

TEST_F(UdpSocketTest, TheLogSwitchDecidesEverySendLineButTheMissingSocketOne) {
    Connect(peer.port());
    EXPECT_FALSE(cell->SendBuffer(nullptr));
    EXPECT_TRUE(log().Lines().empty()) << "a failing send with log off writes nothing";

    cell->SetLog(true);
    EXPECT_FALSE(cell->SendBuffer(nullptr));
    // The fragment stops at the equals sign, leaving the reason for the failure open.
    EXPECT_TRUE(Logged("UDP VORODE.SOCKET.UDP.NetComponent.SendBuffer error = "));
    EXPECT_FALSE(Logged("UDP发送消息成功"));
    EXPECT_TRUE(cell->SendBuffer(Share(BytesOf("text"))));
    EXPECT_TRUE(Logged("UDP准备发送消息 : text, tag = 5"));
    EXPECT_TRUE(Logged("UDP发送消息成功 : text, tag = 5"));
    // An empty buffer is refused like a null one, so the count of success lines stays at the 1
    // from "text".
    EXPECT_FALSE(cell->SendBuffer(Share({})));
    EXPECT_EQ(LoggedCount("UDP发送消息成功"), 1u) << "only for sends that returned true";
}

TEST_F(UdpSocketTest, AnUnresolvableNameIsReportedAsTheConnectFailure) {
    // Constructing it makes it the current resolver for this scope. With no entries added, a
    // lookup finds no address.
    TableResolver resolver;
    cell->SetLog(true);
    cell->SetIp("nowhere.invalid");
    cell->SetPort(peer.port());
    cell->ConnectAsync();
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == 1; }));
    EXPECT_EQ(receiver->Of("connect")[0].failure, "UDP nowhere.invalid -> dns解析失败");
    EXPECT_TRUE(Logged("UDP nowhere.invalid -> dns解析失败"));
    EXPECT_TRUE(Logged("UDP连接结果 : UDP nowhere.invalid -> dns解析失败, tag = 5"));
    EXPECT_FALSE(cell->connected());
}

TEST_F(UdpSocketTest, APortOutOfRangeIsAConnectFailureInsteadOfAnotherPort) {
    // Cut down to 16 bits, -1 would turn into 65535, a valid port. The test asks only for some
    // failure text, not for particular words.
    cell->SetPort(-1);
    cell->ConnectAsync();
    ASSERT_TRUE(FramesUntil([&] { return receiver->Count("connect") == 1; }));
    EXPECT_NE(receiver->Of("connect")[0].failure, "");
    EXPECT_FALSE(cell->connected());
}

TEST_F(UdpSocketTest, ConnectLinesCarryTheAddressAndTheTag) {
    cell->SetLog(true);
    Connect(peer.port());
    const std::string port = std::to_string(peer.port());
    // These are fragments: the first two leave open whether a tag follows, and only the result
    // line is checked to end with it.
    EXPECT_TRUE(Logged("UDP开始连接udp : 127.0.0.1:" + port));
    EXPECT_TRUE(Logged("UDP连接 : 127.0.0.1:" + port + " 成功"));
    EXPECT_TRUE(Logged("UDP连接结果 : success, tag = 5"));
}

}  // namespace
}  // namespace nettest
