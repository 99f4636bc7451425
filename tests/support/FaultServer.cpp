#include "tests/support/FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace testsupport {
namespace {

bool SendAll(int r_fd, const char* r_data, std::size_t r_size) {
    while (r_size > 0) {
        ssize_t n = ::send(r_fd, r_data, r_size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        r_data += n;
        r_size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string Lower(std::string r_text) {
    std::transform(r_text.begin(), r_text.end(), r_text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r_text;
}

const char* Reason(int r_status) {
    switch (r_status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

}  // namespace

FaultServer::FaultServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(m_listen, 128) != 0)
        throw std::runtime_error("fault server: cannot listen");
    socklen_t length = sizeof(address);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    if (::pipe(m_wake) != 0) throw std::runtime_error("fault server: pipe");
    m_acceptor = std::thread([this] { Accept(); });
}

FaultServer::~FaultServer() {
    m_stopping = true;
    [[maybe_unused]] auto ignored = ::write(m_wake[1], "x", 1);
    m_acceptor.join();
    {
        std::scoped_lock lock(m_mutex);
        for (int fd : m_fds) ::shutdown(fd, SHUT_RDWR);
    }
    m_changed.notify_all();
    for (auto& thread : m_connections) thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void FaultServer::Route(const std::string& r_path, std::vector<Reply> r_replies) {
    std::scoped_lock lock(m_mutex);
    m_routes[r_path] = std::move(r_replies);
    m_hits[r_path] = 0;
}

std::string FaultServer::Url(const std::string& r_path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + r_path;
}

std::vector<FaultServer::Seen> FaultServer::Requests() const {
    std::scoped_lock lock(m_mutex);
    return m_seen;
}

int FaultServer::Hits(const std::string& r_path) const {
    std::scoped_lock lock(m_mutex);
    auto it = m_hits.find(r_path);
    return it == m_hits.end() ? 0 : it->second;
}

bool FaultServer::WaitClosedByClient(int r_count, std::chrono::milliseconds r_timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, r_timeout, [&] { return m_closedByClient.load() >= r_count; });
}

void FaultServer::Accept() {
    for (;;) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (m_stopping || (fds[1].revents & POLLIN)) return;
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::scoped_lock lock(m_mutex);
        m_fds.push_back(fd);
        m_connections.emplace_back([this, fd] { Serve(fd); });
    }
}

void FaultServer::Hold(int r_fd) {
    // Reads until the peer closes (or the server's shutdown ends the read).
    char buffer[4096];
    for (;;) {
        ssize_t n = ::recv(r_fd, buffer, sizeof(buffer), 0);
        if (n > 0) continue;
        break;
    }
    CountClosedByClient();
}

void FaultServer::CountClosedByClient() {
    if (!m_stopping) {
        std::scoped_lock lock(m_mutex);
        ++m_closedByClient;
    }
    m_changed.notify_all();
}

void FaultServer::Serve(int r_fd) {
    std::string pending;
    char buffer[16384];
    auto finish = [&] {
        {
            // Forgotten before it is closed: a new connection may get the same number at once.
            std::scoped_lock lock(m_mutex);
            m_fds.erase(std::remove(m_fds.begin(), m_fds.end(), r_fd), m_fds.end());
        }
        ::close(r_fd);
    };
    for (;;) {
        std::size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(r_fd, buffer, sizeof(buffer), 0);
            if (n <= 0) return finish();
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        Seen seen;
        std::string head = pending.substr(0, end);
        pending.erase(0, end + 4);
        std::size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        seen.method = requestLine.substr(0, requestLine.find(' '));
        std::size_t pathStart = requestLine.find(' ') + 1;
        seen.path = requestLine.substr(pathStart, requestLine.find(' ', pathStart) - pathStart);
        std::size_t position = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (position < head.size()) {
            std::size_t next = head.find("\r\n", position);
            if (next == std::string::npos) next = head.size();
            std::string line = head.substr(position, next - position);
            std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                seen.headers[Lower(line.substr(0, colon))] = value;
            }
            position = next + 2;
        }
        std::size_t bodyLength = seen.headers.count("content-length") ? std::stoul(seen.headers["content-length"]) : 0;
        while (pending.size() < bodyLength) {
            ssize_t n = ::recv(r_fd, buffer, sizeof(buffer), 0);
            if (n <= 0) return finish();
            pending.append(buffer, static_cast<std::size_t>(n));
        }
        seen.body = pending.substr(0, bodyLength);
        pending.erase(0, bodyLength);

        Reply reply;
        bool found = false;
        {
            std::scoped_lock lock(m_mutex);
            std::string route = seen.path.substr(0, seen.path.find('?'));
            auto it = m_routes.find(route);
            if (it != m_routes.end() && !it->second.empty()) {
                int hit = m_hits[route]++;
                reply = it->second[std::min<std::size_t>(static_cast<std::size_t>(hit), it->second.size() - 1)];
                found = true;
            }
            m_seen.push_back(seen);
        }
        m_changed.notify_all();
        struct InFlight {
            FaultServer& server;
            explicit InFlight(FaultServer& r_server) : server(r_server) {
                const int now = ++server.m_inFlight;
                int most = server.m_maxInFlight.load();
                while (now > most && !server.m_maxInFlight.compare_exchange_weak(most, now)) {
                }
            }
            ~InFlight() { --server.m_inFlight; }
        } inFlight(*this);
        if (!found) reply = Reply{404, "no such route"};
        if (reply.silent) {
            Hold(r_fd);
            return finish();
        }

        std::string body = reply.body;
        int status = reply.status;
        std::string extra;
        auto range = seen.headers.find("range");
        if (range != seen.headers.end() && reply.honourRange && status == 200 && range->second.starts_with("bytes=")) {
            std::string spec = range->second.substr(6);
            std::uint64_t first = std::stoull(spec.substr(0, spec.find('-')));
            std::string lastText = spec.substr(spec.find('-') + 1);
            std::uint64_t last = lastText.empty() ? body.size() - 1 : std::stoull(lastText);
            last = std::min<std::uint64_t>(last, body.size() - 1);
            extra = "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                    std::to_string(body.size()) + "\r\n";
            body = body.substr(first, last - first + 1);
            status = 206;
        }
        std::string response = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n" + extra;
        if (reply.sendContentLength)
            response += "Content-Length: " + std::to_string(reply.contentLength.value_or(body.size())) + "\r\n";
        for (const auto& [name, value] : reply.headers) response += name + ": " + value + "\r\n";
        const bool faulty = reply.stallAfter >= 0 || reply.resetAfter >= 0 || !reply.sendContentLength ||
                            (reply.contentLength && *reply.contentLength != body.size());
        if (faulty) response += "Connection: close\r\n";
        response += "\r\n";
        // A send that fails found the connection closed by the client (the server's own stop
        // is told apart in CountClosedByClient).
        if (!SendAll(r_fd, response.data(), response.size())) {
            CountClosedByClient();
            return finish();
        }
        if (seen.method == "HEAD") {
            if (faulty) return finish();
            continue;
        }

        std::size_t limit = body.size();
        if (reply.stallAfter >= 0) limit = std::min<std::size_t>(limit, static_cast<std::size_t>(reply.stallAfter));
        if (reply.resetAfter >= 0) limit = std::min<std::size_t>(limit, static_cast<std::size_t>(reply.resetAfter));
        std::size_t sent = 0;
        bool ok = true;
        while (ok && sent < limit) {
            std::size_t step = limit - sent;
            if (reply.dripBytes > 0) step = std::min(step, reply.dripBytes);
            ok = SendAll(r_fd, body.data() + sent, step);
            if (!ok) CountClosedByClient();
            sent += step;
            if (reply.dripBytes > 0 && sent < limit) {
                std::unique_lock lock(m_mutex);
                m_changed.wait_for(lock, reply.dripEvery, [&] { return m_stopping.load(); });
                if (m_stopping) ok = false;
            }
        }
        if (!ok) return finish();
        if (reply.stallAfter >= 0) {
            Hold(r_fd);
            return finish();
        }
        if (reply.resetAfter >= 0) {
            linger hard{1, 0};
            ::setsockopt(r_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
            return finish();
        }
        if (faulty) return finish();
    }
}

}  // namespace testsupport
