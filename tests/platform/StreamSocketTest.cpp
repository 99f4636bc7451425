#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sockets/SocketErrorNumber.h"
#include "platform/sockets/StreamSocket.h"
#include "tests/support/LoopbackPeer.h"

namespace {

using platform::sockets::IpAddress;
using platform::sockets::StreamSocket;

std::shared_ptr<StreamSocket> Connected(testsupport::TcpPeer& r_peer) {
    std::shared_ptr<StreamSocket> socket = StreamSocket::Open(false, nullptr);
    std::promise<std::int32_t> outcome;
    socket->AsyncConnect({IpAddress::Loopback(), r_peer.port()},
                         [&](std::int32_t r_error) { outcome.set_value(r_error); });
    EXPECT_EQ(outcome.get_future().get(), 0);
    EXPECT_TRUE(r_peer.Accept());
    return socket;
}

// A peer that stops reading: once the system's buffers are full a write cannot finish. Part of it
// may have gone out already, so the stream is spoilt: the write fails with TimedOut, the socket is
// shut down, and what was queued behind it fails too, as does anything sent later.
TEST(StreamSocketTest, AWriteThatOutlastsTheSendTimeOutFailsAndShutsTheStreamDown) {
    testsupport::TcpPeer peer;
    std::shared_ptr<StreamSocket> socket = Connected(peer);
    socket->SetSendTimeout(std::chrono::milliseconds(100));
    auto big = std::make_shared<const std::vector<std::uint8_t>>(64u << 20);
    auto small = std::make_shared<const std::vector<std::uint8_t>>(16);
    std::promise<std::int32_t> first, queued, later;
    socket->AsyncSend(big, [&](std::int32_t r_error, const StreamSocket::Buffer&) { first.set_value(r_error); });
    socket->AsyncSend(small, [&](std::int32_t r_error, const StreamSocket::Buffer&) { queued.set_value(r_error); });
    EXPECT_EQ(first.get_future().get(), platform::sockets::kSocketTimedOut);
    EXPECT_EQ(queued.get_future().get(), 10058);
    socket->AsyncSend(small, [&](std::int32_t r_error, const StreamSocket::Buffer&) { later.set_value(r_error); });
    EXPECT_EQ(later.get_future().get(), 10058);
}

TEST(StreamSocketTest, CompletionsNeverRunInsideTheCallThatStartedThem) {
    testsupport::TcpPeer peer;
    std::shared_ptr<StreamSocket> socket = Connected(peer);
    socket->Close();
    std::promise<std::int32_t> outcome;
    std::thread::id completedOn;
    // Inside the call would mean on this thread: completions come on the I/O threads only (they
    // may well run before AsyncSend has returned here).
    socket->AsyncSend(std::make_shared<const std::vector<std::uint8_t>>(4),
                      [&](std::int32_t r_error, const StreamSocket::Buffer&) {
                          completedOn = std::this_thread::get_id();
                          outcome.set_value(r_error);
                      });
    EXPECT_NE(outcome.get_future().get(), 0);
    EXPECT_NE(completedOn, std::this_thread::get_id());
}

}  // namespace
