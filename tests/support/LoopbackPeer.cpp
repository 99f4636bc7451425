#include "tests/support/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {
namespace {

sockaddr_in Loopback(std::uint16_t r_port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(r_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

std::uint16_t BoundPort(int r_socket) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    getsockname(r_socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool WaitReadable(int r_socket, std::chrono::milliseconds r_limit) {
    pollfd entry{r_socket, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(r_limit.count())) > 0;
}

void Bind(int r_socket) {
    sockaddr_in address = Loopback(0);
    if (::bind(r_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        throw std::runtime_error("bind failed");
}

}  // namespace

TcpPeer::TcpPeer(int r_backlog, bool r_v6) {
    if (r_v6) {
        m_listener = ::socket(AF_INET6, SOCK_STREAM, 0);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_loopback;
        socklen_t length = sizeof(address);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            throw std::runtime_error("bind failed");
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin6_port);
    } else {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        Bind(m_listener);
        m_port = BoundPort(m_listener);
    }
    ::listen(m_listener, r_backlog);
}

TcpPeer::~TcpPeer() {
    for (int socket : {m_connection, m_filler, m_listener})
        if (socket >= 0) ::close(socket);
}

bool TcpPeer::Accept(std::chrono::milliseconds r_limit) {
    if (!WaitReadable(m_listener, r_limit)) return false;
    m_connection = ::accept(m_listener, nullptr, nullptr);
    return m_connection >= 0;
}

void TcpPeer::Write(const std::vector<std::uint8_t>& r_bytes) {
    std::size_t done = 0;
    while (done < r_bytes.size()) {
        const ssize_t sent = ::send(m_connection, r_bytes.data() + done, r_bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) throw std::runtime_error("peer write failed");
        done += static_cast<std::size_t>(sent);
    }
}

std::vector<std::uint8_t> TcpPeer::Read(std::size_t r_count, std::chrono::milliseconds r_limit) {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + r_limit;
    std::uint8_t chunk[65536];
    while (bytes.size() < r_count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !WaitReadable(m_connection, left)) break;
        const ssize_t got = ::recv(m_connection, chunk, sizeof(chunk), 0);
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

void TcpPeer::CloseConnection() {
    ::close(m_connection);
    m_connection = -1;
}

void TcpPeer::ResetConnection() {
    linger option{1, 0};
    ::setsockopt(m_connection, SOL_SOCKET, SO_LINGER, &option, sizeof(option));
    CloseConnection();
}

void TcpPeer::Fill() {
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(m_port);
    ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof(address));
}

std::uint16_t TcpPeer::UnusedPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    Bind(socket);
    const std::uint16_t port = BoundPort(socket);
    ::close(socket);
    return port;
}

UdpPeer::UdpPeer() {
    m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    Bind(m_socket);
    m_port = BoundPort(m_socket);
}

UdpPeer::~UdpPeer() { ::close(m_socket); }

std::optional<UdpPeer::Datagram> UdpPeer::Receive(std::chrono::milliseconds r_limit) {
    if (!WaitReadable(m_socket, r_limit)) return std::nullopt;
    std::vector<std::uint8_t> buffer(70000);
    sockaddr_in from{};
    socklen_t length = sizeof(from);
    const ssize_t got =
        ::recvfrom(m_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(got));
    return Datagram{std::move(buffer), ntohs(from.sin_port)};
}

void UdpPeer::SendTo(std::uint16_t r_port, const std::vector<std::uint8_t>& r_bytes) {
    sockaddr_in address = Loopback(r_port);
    ::sendto(m_socket, r_bytes.data(), r_bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
}

std::vector<std::uint8_t> BytesOf(const std::string& r_text) { return {r_text.begin(), r_text.end()}; }

std::vector<std::uint8_t> Pattern(std::size_t r_count, std::uint32_t r_seed) {
    std::vector<std::uint8_t> bytes(r_count);
    std::uint32_t state = r_seed;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

}  // namespace testsupport
