/*
 * Gives the socket tests a main thread stepped by hand and recorders for what receivers are told.
 * An event is stamped with whether it came on the main thread and stored under a mutex as a Seen,
 * and the test reads copies of that list while NetTest runs frames until a condition holds. The
 * TCP and UDP recorders translate their two interfaces into the same record. TableResolver takes
 * the place of the current name resolver for as long as it lives.
 */
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/dispatch/GameThreadSingleton.h"
#include "core/util/Exception.h"
#include "net/tcp/IMultipleSocketReceiver.h"
#include "net/udp/IMultipleSocketReceiver.h"
#include "platform/clock/Clock.h"
#include "platform/sockets/Resolver.h"
#include "tests/support/EngineFixture.h"

namespace nettest {

// One event a receiver saw, with the thread it came on.
struct Seen {
    std::string kind;  // "connect", "send", "receive"
    int tag = 0;
    int code = 0;          // TCP connect outcome
    bool success = false;  // TCP send outcome
    std::string failure;   // UDP connect outcome: the message, empty for success
    // Shares the buffer that was handed over, and stays null for connect events.
    core::Bytes buffer;
    bool onMain = false;
};

// Records what it is told; shared by the TCP and UDP tests.
class Recorder {
public:
    explicit Recorder(std::thread::id r_main) : m_main(r_main) {}

    // Hands out a copy, so that a caller can walk it without the lock while other threads go on
    // adding.
    std::vector<Seen> All() const {
        std::scoped_lock lock(m_mutex);
        return m_seen;
    }
    std::vector<Seen> Of(const std::string& r_kind) const {
        std::vector<Seen> found;
        // All() takes the lock itself. Holding it here as well would deadlock, because the mutex
        // is not recursive.
        for (const Seen& seen : All())
            if (seen.kind == r_kind) found.push_back(seen);
        return found;
    }
    std::size_t Count(const std::string& r_kind) const { return Of(r_kind).size(); }
    // The bytes of every "receive", in order.
    std::vector<std::uint8_t> Received() const {
        std::vector<std::uint8_t> bytes;
        // Dereferences each buffer, so a "receive" must have been recorded with a non-null one.
        for (const Seen& seen : Of("receive")) bytes.insert(bytes.end(), seen.buffer->begin(), seen.buffer->end());
        return bytes;
    }

protected:
    void Add(Seen r_seen) {
        // Has to run on the thread that delivered the event, as it compares the current thread
        // with the main one.
        r_seen.onMain = std::this_thread::get_id() == m_main;
        std::scoped_lock lock(m_mutex);
        m_seen.push_back(std::move(r_seen));
    }

private:
    std::thread::id m_main;
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

class TcpRecorder final : public Recorder, public VORODE::SOCKET::TCP::IMultipleSocketReceiver<int> {
public:
    using Recorder::Recorder;
    void OnConnectComplete(const int& r_tag, VORODE::SOCKET::SocketError r_socketError) override {
        // Stored as a plain number, so a test can compare it with the Windows code, such as 10061.
        Add({.kind = "connect", .tag = r_tag, .code = static_cast<int>(r_socketError)});
    }
    void OnSendComplete(const int& r_tag, bool r_success, const core::Bytes& r_buffer) override {
        Add({.kind = "send", .tag = r_tag, .success = r_success, .buffer = r_buffer});
    }
    void OnReceive(const int& r_tag, const core::Bytes& r_buffer) override {
        Add({.kind = "receive", .tag = r_tag, .buffer = r_buffer});
    }
};

class UdpRecorder final : public Recorder, public VORODE::SOCKET::UDP::IMultipleSocketReceiver<int> {
public:
    using Recorder::Recorder;
    void OnReceive(const int& r_tag, const core::Bytes& r_buffer) override {
        Add({.kind = "receive", .tag = r_tag, .buffer = r_buffer});
    }
    void OnConnectComplete(const int& r_tag, const std::exception_ptr& r_exception) override {
        // A null exception pointer means success and is recorded as empty text.
        Add({.kind = "connect", .tag = r_tag, .failure = r_exception ? core::ExceptionMessage(r_exception) : ""});
    }
};

// Answers from a fixed table, so that lookups never leave the machine.
class TableResolver final : public platform::sockets::Resolver {
public:
    // Remembers the resolver it replaces and puts it back at the end, so nested ones must be
    // destroyed in reverse order.
    TableResolver() : m_previous(platform::sockets::Resolver::SetCurrent(this)) {}
    ~TableResolver() override { platform::sockets::Resolver::SetCurrent(m_previous); }
    void Add(std::string r_name, platform::sockets::IpAddress r_address) {
        std::scoped_lock lock(m_mutex);
        m_table.emplace_back(std::move(r_name), r_address);
    }
    // Names must match exactly. A name added twice gives both addresses in the order added, and an
    // unknown one gives an empty list, which is how a failed lookup is played.
    std::vector<platform::sockets::IpAddress> Resolve(std::string_view r_hostName) override {
        std::scoped_lock lock(m_mutex);
        std::vector<platform::sockets::IpAddress> found;
        for (const auto& [name, address] : m_table)
            if (name == r_hostName) found.push_back(address);
        return found;
    }

private:
    platform::sockets::Resolver* m_previous;
    std::mutex m_mutex;
    std::vector<std::pair<std::string, platform::sockets::IpAddress>> m_table;
};

// A player with the main-thread dispatcher, and frames stepped until loopback I/O has happened.
class NetTest : public testsupport::EngineTest {
protected:
    NetTest() { VORODE::GameThreadSingleton::instance().Cache(); }
    // Runs after the members of a derived fixture are gone, so sockets held there are let go
    // before the player shuts down.
    ~NetTest() override { ShutDownPlayer(); }

    // Runs frames until r_done holds; false after r_limit of real time.
    bool FramesUntil(const std::function<bool()>& r_done, std::chrono::seconds r_limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + r_limit;
        // The condition is tested before the clock, so one that already holds needs no frame, and
        // one that comes true in the last frame still counts.
        while (!r_done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        return true;
    }
    // A few more frames, for what must not happen.
    void SettleFrames(int r_count = 20) {
        for (int i = 0; i < r_count; ++i) {
            // The pause gives other threads real time to act: 20 frames take at least 20 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
    }
    bool Logged(std::string_view r_fragment) { return log().Contains(r_fragment); }
    std::size_t LoggedCount(std::string_view r_fragment) {
        std::size_t count = 0;
        for (const auto& line : log().Lines())
            if (line.text.find(r_fragment) != std::string::npos) ++count;
        return count;
    }

    // Set on the thread that builds the fixture, which is also the one that steps frames. It lives
    // in the base so that derived fixtures can pass it to their recorders.
    const std::thread::id m_main = std::this_thread::get_id();
};

}  // namespace nettest
