/*
 * Calls a cell's event methods directly, without opening a connection, to check how it passes each
 * event on to its registered receivers. Receivers write their names into one journal, whose order
 * shows who was called and in which pass, and they can register, unregister or throw while being
 * called. Further tests cover the tag in events and log lines, and registration on one thread
 * during events on another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/tcp/GameSocketMulCell.h"
#include "net/udp/GameSocketMulCell.h"
#include "tests/net/NetFixture.h"

namespace nettest {
namespace {

using VORODE::SOCKET::SocketError;
using TcpCell = VORODE::SOCKET::TCP::GameSocketMulCell<int>;

// A receiver that writes its name into a shared journal and may act on the cell while called.
class Named final : public VORODE::SOCKET::TCP::IMultipleSocketReceiver<int> {
public:
    Named(std::string r_name, std::vector<std::string>& r_journal) : name(std::move(r_name)), journal(r_journal) {}
    void OnConnectComplete(const int&, SocketError) override { Called(); }
    void OnSendComplete(const int&, bool, const core::Bytes&) override { Called(); }
    void OnReceive(const int&, const core::Bytes& r_buffer) override {
        // Kept before Called, which may throw.
        buffers.push_back(r_buffer);
        Called();
    }

    std::string name;
    std::vector<std::string>& journal;
    std::function<void()> during;
    bool throws = false;
    std::vector<core::Bytes> buffers;

private:
    void Called() {
        // The name goes in first, so a receiver that throws still shows in the journal.
        journal.push_back(name);
        if (during) during();
        if (throws) throw std::runtime_error("boom");
    }
};

class TaggedReceiversTest : public NetTest {
protected:
    std::shared_ptr<Named> Add(const std::string& r_name) {
        auto receiver = std::make_shared<Named>(r_name, journal);
        cell.RegisterReceiver(receiver);
        return receiver;
    }
    void Pass() { cell.OnReceive(buffer); }

    TcpCell cell;
    std::vector<std::string> journal;
    // Three bytes of value 1; the tests care about which buffer arrives, not about its content.
    core::Bytes buffer = std::make_shared<std::vector<std::uint8_t>>(3, 1);
};

TEST_F(TaggedReceiversTest, TheLastRegisteredIsCalledFirstAndAllGetTheSameBuffer) {
    auto a = Add("A");
    auto b = Add("B");
    auto c = Add("C");
    // Registering A again neither adds a second call nor moves it to the front, and a null
    // receiver is ignored.
    cell.RegisterReceiver(a);
    cell.RegisterReceiver(nullptr);
    Pass();
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "B", "A"}));
    // Compares pointers, so the receivers must get the very same buffer and not an equal copy.
    EXPECT_EQ(a->buffers.at(0), buffer);
    EXPECT_EQ(c->buffers.at(0), buffer);
}

TEST_F(TaggedReceiversTest, AReceiverThatUnregistersItselfIsNotCalledAgainAndTheEarlierOnesStillAre) {
    Add("A");
    auto b = Add("B");
    Add("C");
    // B leaves the list in the middle of a pass. A, which comes after it, must not be skipped: the
    // first pass gives C, B, A and the second C, A.
    b->during = [&] { cell.UnRegisterReceiver(b); };
    Pass();
    Pass();
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "B", "A", "C", "A"}));
}

TEST_F(TaggedReceiversTest, AReceiverRegisteredDuringAPassIsFirstCalledInTheNext) {
    auto a = Add("A");
    std::shared_ptr<Named> late;
    a->during = [&] {
        // Registers only once, on the first pass. That pass calls A alone; the second starts with
        // "late", the newest, and then A.
        if (!late) late = Add("late");
    };
    Pass();
    Pass();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "late", "A"}));
}

TEST_F(TaggedReceiversTest, AThrowingReceiverIsLoggedWithItsClassAndTheTagAndTheOthersStillRun) {
    cell.SetTag(7);
    Add("A");
    Add("B")->throws = true;
    Add("C");
    Pass();
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "B", "A"}));
    const auto errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    // One error line holds the event, the message, the receiver's class and, on the next line, the
    // message again.
    EXPECT_NE(errors[0].find("TCP.OnReceive回调出错，msg = boom，回调 = nettest::(anonymous namespace)::Named\nboom"),
              std::string::npos)
        << errors[0];
    // The ending ", tag = 7" is 9 characters long, so this checks that nothing follows the tag.
    EXPECT_EQ(errors[0].substr(errors[0].size() - 9), ", tag = 7");
}

TEST_F(TaggedReceiversTest, EachEventNamesItsOwnOperationWhenAReceiverThrows) {
    Add("A")->throws = true;
    cell.OnConnectCallback(SocketError::Success);
    cell.OnSendMsgCallback(true, buffer);
    EXPECT_TRUE(Logged("TCP.OnConnectComplete回调出错，msg = boom"));
    EXPECT_TRUE(Logged("TCP.OnSendComplete回调出错，msg = boom"));
}

TEST_F(TaggedReceiversTest, WithoutReceiversEventsAreDroppedSilently) {
    Pass();
    // Even a failed connect writes nothing of its own when nobody listens.
    cell.OnConnectCallback(SocketError::TimedOut);
    EXPECT_TRUE(log().Lines().empty());
}

TEST_F(TaggedReceiversTest, OneReceiverTellsSeveralCellsApartByTheirTags) {
    auto recorder = std::make_shared<TcpRecorder>(m_main);
    TcpCell other;
    cell.SetTag(1);
    other.SetTag(2);
    cell.RegisterReceiver(recorder);
    other.RegisterReceiver(recorder);
    cell.OnConnectCallback(SocketError::Success);
    other.OnConnectCallback(SocketError::ConnectionRefused);
    const auto seen = recorder->Of("connect");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].tag, 1);
    EXPECT_EQ(seen[1].tag, 2);
    EXPECT_EQ(seen[1].code, 10061);
}

TEST_F(TaggedReceiversTest, LogLinesEndInTheTagAsTextForEveryKindOfTag) {
    cell.SetTag(7);
    cell.LogInfo("TCP断开");
    VORODE::SOCKET::UDP::GameSocketMulCell<core::Value> text;
    text.SetTag(core::Value("room"));
    text.LogInfo("x");
    // No tag is set here, so the line ends right after the equals sign; "y, tag = " is again 9
    // characters.
    VORODE::SOCKET::UDP::GameSocketMulCell<core::Value> none;
    none.LogError("y");
    EXPECT_TRUE(Logged("TCP断开, tag = 7"));
    EXPECT_TRUE(Logged("x, tag = room"));
    const auto errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].substr(errors[0].size() - 9), "y, tag = ");
}

TEST_F(TaggedReceiversTest, SendOutcomesOnAnotherThreadWhileTheMainThreadRegistersLoseNobody) {
    auto steady = std::make_shared<TcpRecorder>(m_main);
    cell.RegisterReceiver(steady);
    std::atomic<bool> stop{false};
    std::thread io([&] {
        // Each of the 2000 passes runs while the main thread keeps changing the list, and steady,
        // registered throughout, must be reached by all of them.
        for (int i = 0; i < 2000; ++i) cell.OnSendMsgCallback(true, buffer);
        // Set after the last send, so that the registering goes on for as long as events are
        // raised.
        stop = true;
    });
    while (!stop) {
        auto passing = std::make_shared<TcpRecorder>(m_main);
        cell.RegisterReceiver(passing);
        cell.UnRegisterReceiver(passing);
    }
    io.join();
    EXPECT_EQ(steady->Count("send"), 2000u);
}

}  // namespace
}  // namespace nettest
