#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A small HTTP/1.1 server on a loopback port of its own, for what a real server can't be made to
// do on demand: stall after some bytes, reset the connection, announce a wrong length, ignore a
// range, drip slowly, answer a chosen status. Each path has a list of replies; the n-th request
// to a path gets the n-th reply (the last one repeats). Connections are kept alive between
// well-formed replies.
class FaultServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        std::optional<std::uint64_t> contentLength;  // announced length; default the body's size
        bool sendContentLength = true;
        bool honourRange = true;       // false: a ranged request gets the whole body with 200
        std::int64_t stallAfter = -1;  // body bytes sent before the connection goes silent
        std::int64_t resetAfter = -1;  // body bytes sent before the connection is reset
        bool silent = false;           // accept the request and never answer
        std::size_t dripBytes = 0;     // with dripEvery: bytes per step
        std::chrono::milliseconds dripEvery{0};
    };
    struct Seen {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };

    FaultServer();
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    void Route(const std::string& r_path, Reply r_reply) { Route(r_path, std::vector<Reply>{std::move(r_reply)}); }
    void Route(const std::string& r_path, std::vector<Reply> r_replies);
    std::string Url(const std::string& r_path) const;  // r_path starts with "/"
    int port() const { return m_port; }

    std::vector<Seen> Requests() const;
    int Hits(const std::string& r_path) const;
    // The most requests that were being answered at one time (from a request's arrival to its
    // reply's last byte).
    int MaxInFlight() const { return m_maxInFlight.load(); }
    // Connections whose peer closed them while the server held them (a stalled reply, say) or
    // was still sending its reply.
    int ClosedByClient() const { return m_closedByClient.load(); }
    // Waits until ClosedByClient() reaches r_count; false after r_timeout.
    bool WaitClosedByClient(int r_count, std::chrono::milliseconds r_timeout = std::chrono::seconds(10)) const;

private:
    void Accept();
    void Serve(int r_fd);
    // Holds a connection open until the peer closes it or the server stops.
    void Hold(int r_fd);
    void CountClosedByClient();

    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_closedByClient{0};
    std::atomic<int> m_inFlight{0};
    std::atomic<int> m_maxInFlight{0};
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, std::vector<Reply>> m_routes;
    std::map<std::string, int> m_hits;
    std::vector<Seen> m_seen;
    std::vector<std::thread> m_connections;
    std::vector<int> m_fds;
};

}  // namespace testsupport
