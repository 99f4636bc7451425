#pragma once

#include <memory>

namespace platform::web {

namespace detail {
struct Transfer;
}

// The one thread that runs every transfer, on libcurl's multi interface. Started on first use
// and stopped at process exit; requests still running then are dropped. The main thread hands
// transfers over and asks for aborts; both wake the thread at once. File bodies go to the file
// through a FileWriter thread, so that the file system's time is not taken from the sockets.
class NetworkThread {
public:
    static NetworkThread& Shared();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    void Start(std::shared_ptr<detail::Transfer> r_transfer);
    // The transfer must already be marked aborted; this releases its connection.
    void Abort(std::shared_ptr<detail::Transfer> r_transfer);

private:
    NetworkThread();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::web
