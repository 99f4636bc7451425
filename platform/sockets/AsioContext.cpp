/*
 * Owns the two asio contexts and their threads, and converts addresses between asio's types and
 * the layer's own. The first use of either context creates both and starts both threads, which
 * read the start hook once before they begin serving completions.
 */
#include "platform/sockets/AsioContext.h"

#include <atomic>
#include <thread>

#include "platform/sockets/IoThreads.h"

namespace platform::sockets {
namespace {

// Constant-initialised, so a hook stored by another file's static initialiser is not overwritten
// later.
constinit std::atomic<IoThreads::StartHook> g_startHook{nullptr};

// The detached thread keeps a reference to the context, which must therefore outlive it.
void Drive(asio::io_context& r_context) {
    std::thread([&r_context] {
        if (IoThreads::StartHook hook = IoThreads::GetStartHook()) hook();
        r_context.run();
    }).detach();
}

}  // namespace

void IoThreads::SetStartHook(StartHook r_hook) noexcept { g_startHook.store(r_hook, std::memory_order_release); }

IoThreads::StartHook IoThreads::GetStartHook() noexcept { return g_startHook.load(std::memory_order_acquire); }

// The work guards are in place before the threads start; without them run() would return at once
// on a context with nothing to do, and its thread would end.
AsioContext::AsioContext()
    : m_work(asio::make_work_guard(m_context)), m_outcomeWork(asio::make_work_guard(m_outcomes)) {
    Drive(m_context);
    Drive(m_outcomes);
}

AsioContext& AsioContext::Instance() {
    static AsioContext* context = new AsioContext();  // never destroyed, see the header
    return *context;
}

asio::io_context& AsioContext::Shared() { return Instance().m_context; }
asio::io_context& AsioContext::Outcomes() { return Instance().m_outcomes; }

IpAddress FromAsio(const asio::ip::address& r_address) {
    if (r_address.is_v4()) return IpAddress::V4(r_address.to_v4().to_bytes());
    const asio::ip::address_v6 v6 = r_address.to_v6();
    return IpAddress::V6(v6.to_bytes(), static_cast<std::uint32_t>(v6.scope_id()));
}

asio::ip::address ToAsio(const IpAddress& r_address) {
    if (!r_address.IsV6()) {
        // An IPv4 address occupies the first four of the sixteen bytes.
        const auto& bytes = r_address.Bytes();
        return asio::ip::address_v4(asio::ip::address_v4::bytes_type{bytes[0], bytes[1], bytes[2], bytes[3]});
    }
    return asio::ip::address_v6(r_address.Bytes(), r_address.ScopeId());
}

IpEndPoint FromAsio(const asio::ip::udp::endpoint& r_endPoint) {
    return IpEndPoint{FromAsio(r_endPoint.address()), r_endPoint.port()};
}

}  // namespace platform::sockets
