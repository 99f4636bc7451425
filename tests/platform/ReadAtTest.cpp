// Positioned reads into destinations at every kind of place within a page: the bytes are the
// file's whether the read goes straight to the destination or through the bounce buffer, and a
// read past the end answers what the file holds.
#include "platform/engine/ReadAt.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using platform::engine::ReadAt;

constexpr std::size_t kPage = 4096;

TEST(ReadAtTest, GivesTheFilesBytesWhereverTheDestinationSits) {
    testsupport::TempDir dir{"gamehost-readat"};
    // Long enough for several bounce chunks and a partial last one.
    std::string content(700 * 1024 + 123, '\0');
    std::uint32_t state = 7;
    for (char& c : content) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    const std::string path = testsupport::WriteFile(dir / "data", content);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto storage = std::make_unique<std::uint8_t[]>(content.size() + 2 * kPage);
    const auto base = reinterpret_cast<std::uintptr_t>(storage.get());
    std::uint8_t* const page = storage.get() + (kPage - base % kPage) % kPage;

    struct Case {
        std::size_t destination;  // place of the destination within its page
        std::uint64_t offset;
        std::size_t size;
    };
    const Case cases[] = {
        {0, 0, content.size()},
        {16, 0, content.size()},  // the slow shape: bounced
        {8, 0, 300 * 1024},
        {40, 0, content.size()},
        {64, 0, content.size()},
        {16, 100, 400 * 1024 + 5},
        {120, 100, 400 * 1024 + 5},
        {4080, 4095, 500 * 1024},
        {16, 0, 1000},
        {20, 0, content.size() + 500},  // small: direct; past the end: short
        {16, content.size(), 4096},     // at the end: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("destination " + std::to_string(c.destination) + ", offset " + std::to_string(c.offset) +
                     ", size " + std::to_string(c.size));
        std::uint8_t* into = page + c.destination;
        std::memset(into, 0xA5, c.size);
        const std::size_t expected = std::min<std::size_t>(c.size, content.size() - c.offset);
        ASSERT_EQ(ReadAt(fd, into, c.size, c.offset), expected);
        EXPECT_EQ(std::memcmp(into, content.data() + c.offset, expected), 0);
        if (expected < c.size) EXPECT_EQ(into[expected], 0xA5);  // nothing written past what was read
    }
    ::close(fd);
    EXPECT_EQ(ReadAt(-1, page, 1 << 20, 0), 0u);
}

}  // namespace
