// Interpreted receivers on the embedded Mono (managed/fixtures/Sockets.cs) behind tagged TCP and
// UDP sockets made through the host surface, against loopback peers the test opens: the events
// reach the interpreted methods of the receiver adaptors with the tag, the connect outcome and
// received data on the main thread, send outcomes on the I/O thread with the very array sent.
// One process per case (CTest).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scripthost/ClrController.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/LoopbackPeer.h"

namespace {

using IL::ClrController;
using platform::clr::Value;
using testing::HasSubstr;

constexpr const char* kDemo = "GAME.SocketsDemo";

class SocketsOnMono : public contenttest::ContentTest {
protected:
    // A few more frames, for what must not happen.
    void SettleFrames() {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
    }

    SocketsOnMono() {
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }

    static std::string Result(const std::string& r_name) {
        const Value args[] = {Value(r_name)};
        Value result = ClrController::CallFunction(kDemo, "Result", {}, args);
        return result.TryText() ? *result.TryText() : "<none>";
    }
    // The send outcomes the receivers saw, one text each.
    static std::vector<std::string> Sends() {
        std::vector<std::string> sends;
        const std::string all = Result("send");
        for (std::size_t start = 0; !all.empty() && start <= all.size();) {
            const std::size_t end = std::min(all.find('|', start), all.size());
            sends.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return sends;
    }
    static void Call(const char* r_method, std::int32_t r_port) {
        const Value args[] = {Value(r_port)};
        ClrController::CallFunction(kDemo, r_method, {}, args);
    }
};

TEST_F(SocketsOnMono, InterpretedTcpReceiversGetEveryEventWithTheTagOnTheThreadsTheyBelongTo) {
    testsupport::TcpPeer peer;
    Call("Tcp", peer.port());
    EXPECT_EQ(Result("settings"), "9 127.0.0.1 True 5 False");
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(FramesUntil([] { return Sends().size() == 4; }));
    SettleFrames();
    EXPECT_EQ(Result("connect"), "thrower 9 Success main|a 9 Success main");
    EXPECT_EQ(Result("sent"), "True True");
    EXPECT_THAT(Sends(), testing::UnorderedElementsAre("thrower 9 True ping other", "a 9 True ping other",
                                                       "thrower 9 True pong other", "a 9 True pong other"));
    EXPECT_EQ(peer.Read(8), testsupport::BytesOf("pingpong"));

    const std::vector<std::uint8_t> data = testsupport::Pattern(10000);
    peer.Write(data);
    ASSERT_TRUE(FramesUntil([] { return Result("received a").rfind("10000 ", 0) == 0; }));
    EXPECT_EQ(Result("received a"), "10000 main same True");
    EXPECT_EQ(Result("received thrower"), "10000 main same True");
    EXPECT_TRUE(log().Contains("TCP.OnReceive回调出错，msg = receiver failed，回调 = GAME.TcpReceiver\n"));
    EXPECT_TRUE(log().Contains(", tag = 9"));

    ClrController::CallFunction(kDemo, "TcpDisconnect", {}, {});
    EXPECT_EQ(Result("after disconnect"), "False False");
}

TEST_F(SocketsOnMono, AnInterpretedUdpReceiverGetsNoneForSuccessAndTheDatagramsOfItsEndpoint) {
    testsupport::UdpPeer peer;
    Call("Udp", peer.port());
    ASSERT_TRUE(FramesUntil([] { return !Result("udp connect").empty(); }));
    EXPECT_EQ(Result("udp connect"), "4 none main");
    auto hello = peer.Receive();
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->bytes, testsupport::BytesOf("hi"));
    peer.SendTo(hello->fromPort, testsupport::BytesOf("back"));
    ASSERT_TRUE(FramesUntil([] { return !Result("udp receive").empty(); }));
    EXPECT_EQ(Result("udp receive"), "4 back main");
}

TEST_F(SocketsOnMono, AFailedUdpConnectReachesTheInterpretedReceiverAsAnException) {
    Call("Udp", 70000);
    ASSERT_TRUE(FramesUntil([] { return !Result("udp connect").empty(); }));
    EXPECT_EQ(Result("udp connect"), "4 UDP端口超出范围 : 70000 main");
}

TEST_F(SocketsOnMono, AReceiverLackingAMemberIsRefusedNamingTheFirstMissingOne) {
    const Value said = ClrController::CallFunction(kDemo, "Refusals", {}, {});
    ASSERT_TRUE(said.TryText());
    EXPECT_EQ(*said.TryText(),
              "NotImplementedException: GAME.TcpLacking没有实现函数OnSendComplete|"
              "NotImplementedException: GAME.TcpShortReceive没有实现函数OnReceive|"
              "NotImplementedException: GAME.UdpLacking没有实现函数OnConnectComplete|"
              "NotSupportedException: TCP socket tags must be int");
}

}  // namespace
