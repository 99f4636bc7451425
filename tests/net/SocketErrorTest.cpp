/*
 * Pins down the small conversions the sockets rely on, with no socket opened: system error numbers
 * to Windows ones, those numbers to names for log lines, bytes to text and back, and text to
 * numeric addresses. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "net/SocketError.h"
#include "net/tcp/GameSocketBase.h"
#include "platform/sockets/IpAddress.h"
#include "platform/sockets/SocketErrorNumber.h"

namespace nettest {
namespace {

using VORODE::SOCKET::SocketError;
using VORODE::SOCKET::SocketErrorName;
using Base = VORODE::SOCKET::TCP::GameSocketBase;

TEST(SocketErrorTest, PlatformFailuresKeepTheirWindowsNumbers) {
    const std::vector<std::pair<int, int>> table{
        {0, 0},
        {ECANCELED, 995},
        {ECONNRESET, 10054},
        {ETIMEDOUT, 10060},
        {EHOSTUNREACH, 10065},
        {ECONNREFUSED, 10061},
        {ENETUNREACH, 10051},
        {ECONNABORTED, 10053},
        {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},
        {ENOTCONN, 10057},
        {EPIPE, 10058},
        {EMSGSIZE, 10040},
        {ENOENT, -1},
    };
    for (const auto& [posix, windows] : table)
        EXPECT_EQ(platform::sockets::SocketErrorNumberOfErrno(posix), windows) << posix;
}

TEST(SocketErrorTest, LinesNameACodeOrPrintItsNumberWhenItHasNoName) {
    EXPECT_EQ(SocketErrorName(SocketError::Success), "Success");
    EXPECT_EQ(SocketErrorName(SocketError::OperationAborted), "OperationAborted");
    EXPECT_EQ(SocketErrorName(SocketError::TimedOut), "TimedOut");
    EXPECT_EQ(SocketErrorName(static_cast<SocketError>(10061)), "ConnectionRefused");
    // A number without a name is printed as its digits, so the line still tells which error it
    // was.
    EXPECT_EQ(SocketErrorName(static_cast<SocketError>(10009)), "10009");
    EXPECT_EQ(SocketErrorName(static_cast<SocketError>(-1)), "SocketError");
}

TEST(SocketErrorTest, ByteAndTextHelpers) {
    auto bytes = [](std::vector<std::uint8_t> r_bytes) {
        return std::make_shared<std::vector<std::uint8_t>>(std::move(r_bytes));
    };
    // Each byte is followed by a comma, the last one included.
    EXPECT_EQ(Base::CONVERT_BYTE_STRING_DOT(bytes({1, 2, 255})), "1,2,255,");
    EXPECT_EQ(Base::CONVERT_BYTE_STRING_DOT(bytes({})), "");
    EXPECT_EQ(Base::CONVERT_BYTE_STRING_DOT(nullptr), "");
    // Empty text becomes a null buffer, not an empty one, and a null buffer turns back into empty
    // text.
    EXPECT_EQ(Base::CONVERT_STRING_BYTE(""), nullptr);
    // The text travels as UTF-8: two characters of three bytes each.
    EXPECT_EQ(*Base::CONVERT_STRING_BYTE("连接"), (std::vector<std::uint8_t>{0xE8, 0xBF, 0x9E, 0xE6, 0x8E, 0xA5}));
    EXPECT_EQ(Base::CONVERT_BYTE_STRING(Base::CONVERT_STRING_BYTE("连接")), "连接");
    EXPECT_EQ(Base::CONVERT_BYTE_STRING(nullptr), "");
}

TEST(SocketErrorTest, OnlyNumericAddressesParse) {
    EXPECT_EQ(platform::sockets::IpAddress::Parse("127.0.0.1")->ToString(), "127.0.0.1");
    EXPECT_TRUE(platform::sockets::IpAddress::Parse("::1")->IsV6());
    // A host name is not an address, even a local one; it has to go through a resolver. In the
    // last case 256 is over the 255 an octet can hold.
    EXPECT_FALSE(platform::sockets::IpAddress::Parse("localhost"));
    EXPECT_FALSE(platform::sockets::IpAddress::Parse(""));
    EXPECT_FALSE(platform::sockets::IpAddress::Parse("1.2.3.256"));
}

}  // namespace
}  // namespace nettest
