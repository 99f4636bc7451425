#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/archive/GZIP.h"
#include "platform/log/Log.h"
#include "tests/support/ArchiveBuilder.h"

namespace {

using platform::log::Level;
using testsupport::ArchiveBuilder;
using testsupport::Bytes;
using testsupport::ToBytes;

Bytes Concat(std::initializer_list<Bytes> r_parts) {
    Bytes all;
    for (const Bytes& part : r_parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(GZIPTest, DecompressesOneOrSeveralMembers) {
    const std::string big = ArchiveBuilder::Noise(300 * 1024, 9) + std::string(200 * 1024, 'a');
    struct Case {
        const char* what;
        Bytes input;
        std::string output;
    } cases[] = {
        {"one member", ArchiveBuilder::Gzip(ToBytes("hello gzip")), "hello gzip"},
        {"a large member", ArchiveBuilder::Gzip(ToBytes(big)), big},
        {"an empty member", ArchiveBuilder::Gzip({}), ""},
        {"three members",
         Concat({ArchiveBuilder::Gzip(ToBytes("one ")), ArchiveBuilder::Gzip({}), ArchiveBuilder::Gzip(ToBytes(big))}),
         "one " + big},
        {"zero padding after the last member", Concat({ArchiveBuilder::Gzip(ToBytes("pad")), Bytes(512, 0)}), "pad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::log::CaptureSink log;
        std::optional<Bytes> output = GAME::GZIP::Ungzip(c.input);
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(std::string(output->begin(), output->end()), c.output);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(GZIPTest, BadInputGivesNoneWithOneErrorLine) {
    Bytes good = ArchiveBuilder::Gzip(ToBytes(ArchiveBuilder::Noise(10000, 4)));
    Bytes badChecksum = good;
    badChecksum[badChecksum.size() - 6] ^= 0xFF;
    const std::pair<const char*, Bytes> cases[] = {
        {"not gzip", ToBytes("this is plain text, not a gzip stream")},
        {"a bare deflate stream", Bytes(good.begin() + 10, good.end() - 8)},
        {"cut off", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"cut off before the trailer", Bytes(good.begin(), good.end() - 4)},
        {"a bad checksum", badChecksum},
        {"garbage after the member", Concat({good, ToBytes("garbage")})},
    };
    for (const auto& [what, input] : cases) {
        SCOPED_TRACE(what);
        platform::log::CaptureSink log;
        EXPECT_FALSE(GAME::GZIP::Ungzip(input).has_value());
        ASSERT_EQ(log.Texts(Level::Error).size(), 1u);
        EXPECT_EQ(log.Texts(Level::Error)[0].rfind("gzip.unzip error : ", 0), 0u);
        EXPECT_GT(log.Texts(Level::Error)[0].size(), std::string("gzip.unzip error : ").size());
    }
}

TEST(GZIPTest, EmptyInputGivesNoneSilently) {
    platform::log::CaptureSink log;
    EXPECT_FALSE(GAME::GZIP::Ungzip({}).has_value());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
