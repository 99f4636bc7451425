#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/archive/ArchiveReader.h"
#include "platform/archive/ZipWriter.h"
#include "tests/support/ArchiveBuilder.h"

namespace {

using platform::archive::ArchiveFormat;
using platform::archive::ArchiveReader;
using platform::archive::ZipWriter;

std::vector<std::uint8_t> Bytes(const std::string& r_text) { return {r_text.begin(), r_text.end()}; }

TEST(ZipWriterTest, WhatItWritesReadsBackAndTheSameEntriesGiveTheSameBytes) {
    const std::string large = testsupport::ArchiveBuilder::Noise(300000, 3) + std::string(200000, 'a');
    const std::vector<ZipWriter::Entry> entries = {
        {.name = "main.md5", .data = Bytes("ui/a_ab,ABC,3\n")},
        {.name = "ui/a_ab", .data = Bytes(large)},
        {.name = "empty", .data = {}},
    };
    const std::vector<std::uint8_t> zip = ZipWriter::Write(entries);
    EXPECT_EQ(ZipWriter::Write(entries), zip) << "a second write of the same entries differs";

    ArchiveReader reader(ArchiveFormat::Zip, zip);
    for (const auto& expected : entries) {
        auto entry = reader.Next();
        ASSERT_TRUE(entry.has_value()) << expected.name;
        EXPECT_EQ(entry->name, expected.name);
        std::vector<std::uint8_t> data;
        std::uint8_t buffer[65536];
        for (std::size_t n; (n = reader.Read(buffer)) != 0;) data.insert(data.end(), buffer, buffer + n);
        EXPECT_EQ(data, expected.data) << expected.name;
    }
    EXPECT_FALSE(reader.Next().has_value());
    EXPECT_LT(zip.size(), large.size()) << "entries are deflated";
}

}  // namespace
