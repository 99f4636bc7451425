#include "net/udp/NetComponent.h"

#include <span>
#include <vector>

#include "core/async/ThreadPool.h"
#include "core/lifecycle/Log.h"
#include "core/util/Exception.h"
#include "net/SocketError.h"
#include "platform/log/Log.h"
#include "platform/sockets/DatagramSocket.h"
#include "platform/sockets/Resolver.h"

namespace VORODE::SOCKET::UDP {

using platform::sockets::DatagramSocket;
using platform::sockets::IpAddress;
using platform::sockets::IpEndPoint;

// The receive loop of one socket and the one buffer reused for every datagram.
struct NetComponent::ReceiveLoop {
    std::shared_ptr<DatagramSocket> socket;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(MAX_SIZE);
};

namespace {

std::exception_ptr Failure(std::string r_message) { return std::make_exception_ptr(core::Exception(r_message)); }

std::string SendErrorLine(std::string_view r_message) {
    return "UDP " + std::string(NetComponent::kFullTypeName) + ".SendBuffer error = " + std::string(r_message);
}

}  // namespace

NetComponent::~NetComponent() { Abandon(); }

void NetComponent::Abandon() {
    m_gate.Close();
    std::scoped_lock lock(m_lockConnect);
    if (m_socket) m_socket->Close();
    m_socket = nullptr;
    m_ipEndPoint.reset();
}

void NetComponent::ConnectAsync(std::string_view r_url, std::int32_t r_port) {
    if (log()) RURIZODEVU::Log::Info("UDP开始连接udp : " + std::string(r_url) + ":" + std::to_string(r_port));
    ConnectInfo info{std::string(r_url), r_port};
    std::weak_ptr<NetComponent> weak = weak_from_this();
    core::ThreadPool::Shared().Run([weak, info = std::move(info)] {
        if (auto self = weak.lock()) self->m_gate.Run([&] { self->OnConnectAsync(info); });
    });
}

void NetComponent::OnConnectAsync(const ConnectInfo& r_arg) {
    // The outcome is raised with the lock released: its handlers take other locks (the owner's
    // gate), and the main thread, inside that gate, may be in a receiver that sends and so waits
    // for this lock. Receiving starts only after the outcome went out, so no datagram can reach
    // the main thread ahead of it.
    Opened opened;
    {
        std::scoped_lock lock(m_lockConnect);
        opened = OpenSocket(r_arg);
    }
    onConnectCallback.Raise(opened.failure);
    if (!opened.line.empty() && log()) RURIZODEVU::Log::Info(opened.line);
    const std::shared_ptr<ReceiveLoop>& loop = opened.loop;
    if (!loop) return;
    std::scoped_lock lock(m_lockConnect);
    if (m_socket != loop->socket) return;  // disconnected meanwhile
    try {
        StartReceive(loop);
    } catch (const std::exception& e) {
        platform::log::Error(std::string("UDP开始接收失败 : ") + e.what());
        m_socket->Close();
        m_socket = nullptr;
        m_ipEndPoint.reset();
    }
}

NetComponent::Opened NetComponent::OpenSocket(const ConnectInfo& r_arg) {
    if (m_socket) return {};
    std::optional<IpAddress> address = IpAddress::Parse(r_arg.url);
    if (!address) {
        const std::vector<IpAddress> found = platform::sockets::Resolver::Current().Resolve(r_arg.url);
        if (!found.empty()) address = found.front();
    }
    if (!address) {
        const std::string line = "UDP " + r_arg.url + " -> dns解析失败";
        platform::log::Error(line);
        return {Failure(line)};
    }
    // What follows can fail without any fault of the game's; the failure is its outcome, so the
    // game is never left waiting for one.
    if (r_arg.port < 0 || r_arg.port > 65535) return {Failure("UDP端口超出范围 : " + std::to_string(r_arg.port))};
    std::int32_t openError = 0;
    std::shared_ptr<DatagramSocket> socket = DatagramSocket::Open(address->IsV6(), &openError);
    if (!socket) return {Failure("UDP创建socket失败 : " + SocketErrorName(static_cast<SocketError>(openError)))};
    Opened opened;
    try {
        opened.loop = std::make_shared<ReceiveLoop>();
    } catch (const std::exception& e) {
        socket->Close();
        return {Failure(std::string("UDP开始接收失败 : ") + e.what())};
    }
    opened.loop->socket = socket;
    opened.line = "UDP连接 : " + address->ToString() + ":" + std::to_string(r_arg.port) + " 成功";
    m_socket = socket;
    m_ipEndPoint = IpEndPoint{*address, static_cast<std::uint16_t>(r_arg.port)};
    return opened;
}

void NetComponent::StartReceive(const std::shared_ptr<ReceiveLoop>& r_loop) {
    std::weak_ptr<NetComponent> weak = weak_from_this();
    r_loop->socket->AsyncReceiveFrom(std::span<std::uint8_t>(r_loop->buffer),
                                     [weak, r_loop](const DatagramSocket::Received& r_received) {
                                         if (auto self = weak.lock())
                                             self->m_gate.Run([&] {
                                                 self->OnReceiveCompleted(r_loop, r_received.error, r_received.bytes,
                                                                          r_received.truncated, r_received.sender);
                                             });
                                     });
}

void NetComponent::OnReceiveCompleted(const std::shared_ptr<ReceiveLoop>& r_loop, std::int32_t r_error,
                                      std::size_t r_bytes, bool r_truncated, const IpEndPoint& r_sender) {
    switch (static_cast<SocketError>(r_error)) {
        case SocketError::Success: {
            bool fromEndPoint;
            {
                std::scoped_lock lock(m_lockConnect);
                fromEndPoint = m_ipEndPoint && *m_ipEndPoint == r_sender;
            }
            // Only the endpoint is listened to: whatever else reaches the port (an empty datagram
            // included) must not end reception. An empty datagram from the endpoint is its end
            // signal: reception ends there. One cut to the buffer would be delivered as if whole,
            // so it is dropped.
            if (fromEndPoint && !r_truncated && r_bytes == 0) {
                if (log()) RURIZODEVU::Log::Info("UDP接收结束 : 服务器发来空数据报");
                return;
            }
            if (fromEndPoint && r_truncated)
                ReceiveLine("UDP接收数据错误 : 数据报超过" + std::to_string(MAX_SIZE) + "字节，已丢弃");
            if (fromEndPoint && !r_truncated && r_bytes > 0) {
                auto datagram = std::make_shared<std::vector<std::uint8_t>>(r_loop->buffer.begin(),
                                                                            r_loop->buffer.begin() + r_bytes);
                onReceiveCallback.Raise(datagram);
            }
            if (!r_loop->socket) {
                ReceiveLine("UDP onReceiveCompleted error : socket is null");
                return;
            }
            StartReceive(r_loop);
            return;
        }
        case SocketError::ConnectionReset:
            if (r_bytes == 0) ReceiveLine("UDP接收数据错误 : 服务器已断开连接");
            return;
        case SocketError::OperationAborted:
            ReceiveLine("UDP接收数据错误 : SocketError.OperationAborted");
            return;
        default:
            return;
    }
}

void NetComponent::ReceiveLine(std::string_view r_text) const {
    if (log()) RURIZODEVU::Log::Error(r_text);
}

bool NetComponent::SendBuffer(const core::Bytes& r_buffer) {
    std::shared_ptr<DatagramSocket> socket;
    std::optional<IpEndPoint> endPoint;
    {
        std::scoped_lock lock(m_lockConnect);
        socket = m_socket;
        endPoint = m_ipEndPoint;
    }
    if (!socket || !endPoint) {
        platform::log::Error(SendErrorLine("socket还没连接"));
        return false;
    }
    if (!r_buffer) {
        if (log()) RURIZODEVU::Log::Error(SendErrorLine("Value cannot be null. (Parameter 'buffer')"));
        return false;
    }
    std::int32_t error = 0;
    const std::int64_t sent = socket->SendTo(*r_buffer, *endPoint, &error);
    if (sent < 0) {
        if (log()) RURIZODEVU::Log::Error(SendErrorLine(SocketErrorName(static_cast<SocketError>(error))));
        return false;
    }
    return sent > 0;
}

void NetComponent::DisConnect() {
    std::scoped_lock lock(m_lockConnect);
    if (m_socket) {
        const std::int32_t error = m_socket->Close();
        if (error != 0 && log())
            RURIZODEVU::Log::Error("UDP断开异常 : " + SocketErrorName(static_cast<SocketError>(error)));
    }
    m_ipEndPoint.reset();
    m_socket = nullptr;
}

bool NetComponent::connected() const {
    std::scoped_lock lock(m_lockConnect);
    return m_socket && m_ipEndPoint;
}

}  // namespace VORODE::SOCKET::UDP
