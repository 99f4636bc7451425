#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Plain POSIX sockets on 127.0.0.1 (or ::1) for the far end of socket tests, every wait bounded.

// A listening TCP socket on a port of its own, and the one connection it accepts.
class TcpPeer {
public:
    // r_backlog 0 with Fill() makes the next connect wait (its SYN is dropped) until closed.
    explicit TcpPeer(int r_backlog = 16, bool r_v6 = false);
    ~TcpPeer();
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    std::uint16_t port() const { return m_port; }
    // Waits for the connection; false after r_limit.
    bool Accept(std::chrono::milliseconds r_limit = std::chrono::seconds(10));
    void Write(const std::vector<std::uint8_t>& r_bytes);
    // Reads until r_count bytes have come or the stream ends or r_limit passes.
    std::vector<std::uint8_t> Read(std::size_t r_count, std::chrono::milliseconds r_limit = std::chrono::seconds(10));
    // Ends the accepted connection: with a FIN, or with a RST.
    void CloseConnection();
    void ResetConnection();
    // Connects a client of its own, which fills an accept queue of backlog 0.
    void Fill();

    // A loopback port where nothing listens (a listener was bound there and closed).
    static std::uint16_t UnusedPort();

private:
    int m_listener = -1;
    int m_connection = -1;
    int m_filler = -1;
    std::uint16_t m_port = 0;
};

// A UDP socket bound to a port of its own.
class UdpPeer {
public:
    UdpPeer();
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    std::uint16_t port() const { return m_port; }
    struct Datagram {
        std::vector<std::uint8_t> bytes;
        std::uint16_t fromPort = 0;
    };
    // The next datagram; nothing after r_limit.
    std::optional<Datagram> Receive(std::chrono::milliseconds r_limit = std::chrono::seconds(10));
    void SendTo(std::uint16_t r_port, const std::vector<std::uint8_t>& r_bytes);

private:
    int m_socket = -1;
    std::uint16_t m_port = 0;
};

std::vector<std::uint8_t> BytesOf(const std::string& r_text);
// r_count bytes of a repeating pattern that shows reordering and loss.
std::vector<std::uint8_t> Pattern(std::size_t r_count, std::uint32_t r_seed = 1);

}  // namespace testsupport
