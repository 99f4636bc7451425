#include "core/util/WholeFile.h"

#include <gtest/gtest.h>

#include "core/util/Exception.h"
#include "tests/support/TempDir.h"

namespace {

// A file is read into a buffer of its own size: no growth past it to find the end, so a large
// file costs its size in memory once, not twice.
TEST(WholeFileTest, AFileIsReadIntoABufferOfItsSize) {
    testsupport::TempDir dir("gamehost-wholefile");
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{3 * 1024 * 1024 + 5}}) {
        const std::string bytes = testsupport::PatternBytes(size);
        testsupport::WriteFile(dir / "f", bytes);
        const std::vector<std::uint8_t> read = core::WholeFile::Read(dir / "f");
        EXPECT_EQ(std::string(read.begin(), read.end()), bytes) << size;
        EXPECT_EQ(read.capacity(), size) << size;
    }
}

TEST(WholeFileTest, AFileWithoutASizeIsReadWholeAndAFolderOrAMissingFileFails) {
    const std::vector<std::uint8_t> status = core::WholeFile::Read("/proc/self/status");
    EXPECT_NE(std::string(status.begin(), status.end()).find("VmRSS"), std::string::npos);
    testsupport::TempDir dir("gamehost-wholefile");
    EXPECT_THROW(core::WholeFile::Read(dir.path()), core::Exception);
    EXPECT_THROW(core::WholeFile::Read(dir / "missing"), core::Exception);
}

}  // namespace
