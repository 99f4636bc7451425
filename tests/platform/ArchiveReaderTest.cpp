#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/archive/ArchiveReader.h"
#include "platform/archive/GzipReader.h"
#include "tests/support/ArchiveBuilder.h"

namespace {

using platform::archive::ArchiveError;
using platform::archive::ArchiveFormat;
using platform::archive::ArchiveReader;
using platform::archive::EntryKind;
using platform::archive::GzipReader;
using testsupport::ArchiveBuilder;
using testsupport::Bytes;
using Kind = ArchiveBuilder::Kind;

std::string ReadAll(ArchiveReader& r_reader) {
    std::string data;
    std::vector<std::uint8_t> buffer(7);  // small, so entries span many reads
    while (std::size_t count = r_reader.Read(buffer))
        data.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
    return data;
}

TEST(ArchiveReaderTest, TarEntriesReportTheirKindNameAndSize) {
    Bytes tar = ArchiveBuilder::Tar({{"dir", "", Kind::Folder},
                                     {"dir/file", "content"},
                                     {"sym", "/etc/passwd", Kind::Symlink},
                                     {"hard", "dir/file", Kind::Hardlink},
                                     {"fifo", "", Kind::Fifo}});
    ArchiveReader reader(ArchiveFormat::Tar, tar);
    struct Expected {
        std::string name;
        EntryKind kind;
    };
    const Expected expected[] = {{"dir/", EntryKind::Folder},
                                 {"dir/file", EntryKind::File},
                                 {"sym", EntryKind::Other},
                                 {"hard", EntryKind::Other},
                                 {"fifo", EntryKind::Other}};
    for (const Expected& e : expected) {
        auto entry = reader.Next();
        ASSERT_TRUE(entry.has_value()) << e.name;
        EXPECT_EQ(entry->name, e.name);
        EXPECT_EQ(entry->kind, e.kind) << e.name;
        if (e.name == "dir/file") {
            EXPECT_EQ(entry->size, 7);
            EXPECT_EQ(ReadAll(reader), "content");
        }
    }
    EXPECT_FALSE(reader.Next().has_value());
    reader.Close();
    EXPECT_THROW(reader.Next(), ArchiveError);
}

TEST(ArchiveReaderTest, ZipEntriesWithSizesAfterTheirDataReadCompletely) {
    const std::string data = ArchiveBuilder::Noise(70000, 3);
    Bytes zip = ArchiveBuilder::Zip(
        {{"a/", "", Kind::Folder}, {"a/s", data, Kind::File, false, true}, {"a/d", data, Kind::File, true, true}});
    ArchiveReader reader(ArchiveFormat::Zip, zip);
    EXPECT_EQ(reader.Next()->kind, EntryKind::Folder);
    auto stored = reader.Next();
    EXPECT_EQ(stored->name, "a/s");
    EXPECT_EQ(ReadAll(reader), data);
    auto deflated = reader.Next();
    EXPECT_EQ(deflated->name, "a/d");  // skipped without reading: the next entry is still found
    EXPECT_FALSE(reader.Next().has_value());
}

TEST(ArchiveReaderTest, EachReaderAcceptsOnlyItsOwnFormat) {
    EXPECT_THROW(ArchiveReader(ArchiveFormat::Zip, ArchiveBuilder::Tar({{"f", "x"}})), ArchiveError);
    EXPECT_THROW(ArchiveReader(ArchiveFormat::Tar, ArchiveBuilder::Zip({{"f", "x"}})), ArchiveError);
    EXPECT_THROW(ArchiveReader(ArchiveFormat::Tar, ArchiveBuilder::Gzip(ArchiveBuilder::Tar({{"f", "x"}}))),
                 ArchiveError);
}

TEST(GzipReaderTest, SmallReadsAcrossMemberBoundariesLoseNothing) {
    const std::string first = ArchiveBuilder::Noise(5000, 1), second = "second member";
    Bytes input = ArchiveBuilder::Gzip(testsupport::ToBytes(first));
    Bytes more = ArchiveBuilder::Gzip(testsupport::ToBytes(second));
    input.insert(input.end(), more.begin(), more.end());
    for (std::size_t size : {1u, 3u, 4096u}) {
        GzipReader reader(input);
        std::string output;
        std::vector<std::uint8_t> buffer(size);
        while (std::size_t count = reader.Read(buffer))
            output.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        EXPECT_EQ(output, first + second) << size;
        EXPECT_EQ(reader.Read(buffer), 0u);
    }
}

}  // namespace
