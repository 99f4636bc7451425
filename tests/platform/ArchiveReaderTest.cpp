/*
 * Builds small archives in memory and checks what the tar, zip and gzip readers make of them, from
 * bytes or from a file in a temporary folder. An ArchiveReader is moved to an entry with Next, and
 * Read then gives that entry's data until it answers 0. Some tests drain an entry before moving
 * on, while others move on without reading to check that the next one is still found. A
 * ZipDirectory read beforehand can narrow a reader to chosen entries.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/archive/ArchiveReader.h"
#include "platform/archive/GzipReader.h"
#include "tests/support/ArchiveBuilder.h"
#include "tests/support/TempDir.h"

namespace {

using platform::archive::ArchiveError;
using platform::archive::ArchiveFormat;
using platform::archive::ArchiveReader;
using platform::archive::EntryKind;
using platform::archive::GzipReader;
using testsupport::ArchiveBuilder;
using testsupport::Bytes;
using Kind = ArchiveBuilder::Kind;

// Drains the current entry only: Read answers 0 at its end, and the reader is then ready for Next.
std::string ReadAll(ArchiveReader& r_reader) {
    std::string data;
    std::vector<std::uint8_t> buffer(7);  // small, so entries span many reads
    while (std::size_t count = r_reader.Read(buffer))
        data.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
    return data;
}

TEST(ArchiveReaderTest, TarEntriesReportTheirKindNameAndSize) {
    // For the two links, the second field is the target and not content.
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
    // The folder goes in as "dir" and comes out as "dir/". Links and the fifo are listed as Other,
    // not left out, so a caller has to sort them out by kind.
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
    // The end of the archive is an empty result, but asking a closed reader is an error.
    EXPECT_THROW(reader.Next(), ArchiveError);
}

TEST(ArchiveReaderTest, ZipEntriesWithSizesAfterTheirDataReadCompletely) {
    const std::string data = ArchiveBuilder::Noise(70000, 3);
    // The last two flags choose deflate over plain storage and put the sizes after the data. Plain
    // storage is the harder case, since a deflate stream marks its own end and stored bytes do
    // not.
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

// From a file, the reader reads block by block: entries larger than a block, entries skipped
// without reading, entries whose sizes follow their data, and two readers of one file at once.
TEST(ArchiveReaderTest, AnArchiveFileReadsAsTheSameBytesInMemory) {
    testsupport::TempDir dir("gamehost-archive-file");
    const std::string big = ArchiveBuilder::Noise(300000, 5);
    const std::string text(200000, 'w');
    const Bytes zip = ArchiveBuilder::Zip({{"a/", "", Kind::Folder},
                                           {"a/big", big, Kind::File, false},
                                           {"a/skipped", big, Kind::File, true},
                                           {"a/text", text, Kind::File, true, true},
                                           {"last", "x"}});
    testsupport::WriteFile(dir / "z.zip", std::string(zip.begin(), zip.end()));
    const platform::archive::ArchiveFile file(dir / "z.zip");
    EXPECT_EQ(file.size(), zip.size());
    ArchiveReader first(ArchiveFormat::Zip, file);
    ArchiveReader second(ArchiveFormat::Zip, file);
    // Both readers stand at the same entry before either reads it. If they shared one position in
    // the file, the reads below would take each other's bytes.
    for (ArchiveReader* reader : {&first, &second}) {
        EXPECT_EQ(reader->Next()->name, "a/");
        EXPECT_EQ(reader->Next()->name, "a/big");
    }
    EXPECT_EQ(ReadAll(first), big);
    // The first reader moves on while the second has yet to read "a/big", which must still come
    // out whole.
    EXPECT_EQ(first.Next()->name, "a/skipped");
    EXPECT_EQ(ReadAll(second), big);
    EXPECT_EQ(first.Next()->name, "a/text");
    EXPECT_EQ(ReadAll(first), text);
    EXPECT_EQ(first.Next()->name, "last");
    EXPECT_EQ(ReadAll(first), "x");
    EXPECT_FALSE(first.Next().has_value());

    const Bytes tar = ArchiveBuilder::Tar({{"t", big}, {"u", "y"}});
    testsupport::WriteFile(dir / "t.tar", std::string(tar.begin(), tar.end()));
    const platform::archive::ArchiveFile tarFile(dir / "t.tar");
    ArchiveReader tarReader(ArchiveFormat::Tar, tarFile);
    // The 300000 bytes of "t" are not read, so the reader has to step over them to find "u".
    EXPECT_EQ(tarReader.Next()->name, "t");
    EXPECT_EQ(tarReader.Next()->name, "u");
    EXPECT_EQ(ReadAll(tarReader), "y");
}

// A reader given a listing of some entries sees those alone, in archive order, with their data;
// a directory the listing cannot stand in for is not read at all.
TEST(ArchiveReaderTest, AListingShowsOnlyItsEntries) {
    testsupport::TempDir dir("gamehost-archive-listing");
    const std::string big = ArchiveBuilder::Noise(300000, 7);
    const Bytes zip = ArchiveBuilder::Zip({{"a/", "", Kind::Folder},
                                           {"a/big", big, Kind::File, false},
                                           {"a/late", big, Kind::File, true, true},
                                           {"b", "bee"},
                                           {"last", "x"}});
    testsupport::WriteFile(dir / "z.zip", std::string(zip.begin(), zip.end()));
    const platform::archive::ArchiveFile file(dir / "z.zip");
    const std::optional<platform::archive::ZipDirectory> directory = platform::archive::ZipDirectory::Read(file);
    ASSERT_TRUE(directory.has_value());
    EXPECT_EQ(directory->size(), 5u);
    // The numbers are positions in the directory: a choice with gaps, a single entry from the
    // middle, and the whole archive.
    for (const std::vector<std::size_t>& entries :
         std::vector<std::vector<std::size_t>>{{1, 2, 4}, {3}, {0, 1, 2, 3, 4}}) {
        ArchiveReader reader(file, *directory, directory->Listing(entries));
        const std::vector<std::string> names{"a/", "a/big", "a/late", "b", "last"};
        const std::vector<std::string> data{"", big, big, "bee", "x"};
        for (std::size_t index : entries) {
            // names and data are in archive order, so one index gives both the name and the
            // content expected from the listing.
            ASSERT_EQ(reader.Next()->name, names[index]);
            EXPECT_EQ(ReadAll(reader), data[index]) << names[index];
        }
        EXPECT_FALSE(reader.Next().has_value());
    }

    // Bytes before the archive, and a comment after its directory.
    Bytes prefixed = zip;
    // Moves the archive 100 bytes along, so the offsets recorded in it no longer match places in
    // the file.
    prefixed.insert(prefixed.begin(), 100, 'p');
    Bytes commented = zip;
    // A zip without a comment ends in the two-byte length of that comment, low byte first. Setting
    // it to 3 and adding "hey" keeps the archive valid.
    commented[commented.size() - 2] = 3;
    for (char c : std::string("hey")) commented.push_back(static_cast<std::uint8_t>(c));
    for (const Bytes& odd : {prefixed, commented}) {
        testsupport::WriteFile(dir / "odd.zip", std::string(odd.begin(), odd.end()));
        // An unsuitable directory gives an empty result instead of an exception, which leaves the
        // caller free to read the archive another way.
        EXPECT_FALSE(platform::archive::ZipDirectory::Read(platform::archive::ArchiveFile(dir / "odd.zip")));
    }
}

TEST(ArchiveReaderTest, AMissingFileOrAFolderFailsWithItsName) {
    testsupport::TempDir dir("gamehost-archive-file");
    // The folder is a case of its own because POSIX lets a directory be opened for reading and
    // fails only when it is read.
    for (const std::string& path : {dir / "missing.zip", dir.path()}) {
        try {
            platform::archive::ArchiveFile file(path);
            // Reached only when the constructor did not throw; it marks the failure and lets the
            // loop try the other path.
            ADD_FAILURE() << path;
        } catch (const ArchiveError& error) {
            EXPECT_NE(std::string(error.what()).find("cannot read the file \"" + path + "\""), std::string::npos)
                << error.what();
        }
    }
}

TEST(ArchiveReaderTest, EachReaderAcceptsOnlyItsOwnFormat) {
    // The wrong format is noticed in the constructor, before any call to Next.
    EXPECT_THROW(ArchiveReader(ArchiveFormat::Zip, ArchiveBuilder::Tar({{"f", "x"}})), ArchiveError);
    EXPECT_THROW(ArchiveReader(ArchiveFormat::Tar, ArchiveBuilder::Zip({{"f", "x"}})), ArchiveError);
    // The tar reader does not unpack gzip by itself; a compressed tar has to go through GzipReader
    // first.
    EXPECT_THROW(ArchiveReader(ArchiveFormat::Tar, ArchiveBuilder::Gzip(ArchiveBuilder::Tar({{"f", "x"}}))),
                 ArchiveError);
}

TEST(GzipReaderTest, SmallReadsAcrossMemberBoundariesLoseNothing) {
    const std::string first = ArchiveBuilder::Noise(5000, 1), second = "second member";
    Bytes input = ArchiveBuilder::Gzip(testsupport::ToBytes(first));
    Bytes more = ArchiveBuilder::Gzip(testsupport::ToBytes(second));
    // Two gzip members in a row are one valid stream, whose content is both texts joined.
    input.insert(input.end(), more.begin(), more.end());
    // The first member holds 5000 bytes. Reads of 1 meet its end exactly, while with 3 or 4096 the
    // end falls inside a buffer, 2 or 904 bytes in if earlier reads were full.
    for (std::size_t size : {1u, 3u, 4096u}) {
        GzipReader reader(input);
        std::string output;
        std::vector<std::uint8_t> buffer(size);
        // The loop stops at the first 0, so a reader that answered 0 between the members would
        // lose the second.
        while (std::size_t count = reader.Read(buffer))
            output.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        EXPECT_EQ(output, first + second) << size;
        // Reading on after the end goes on answering 0.
        EXPECT_EQ(reader.Read(buffer), 0u);
    }
}

}  // namespace
