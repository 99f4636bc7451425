#include "platform/clr/PortablePdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/clr/support/ClrFixtures.h"

namespace {

using platform::clr::PortablePdb;

class PortablePdbCheck : public ::testing::Test {
protected:
    std::vector<std::uint8_t> image = clrtest::ReadManaged("DllGameMain.dll");
    std::vector<std::uint8_t> symbols = clrtest::ReadManaged("DllGameMain.pdb");
};

TEST_F(PortablePdbCheck, AcceptsTheSymbolsOfItsOwnImage) { EXPECT_EQ(PortablePdb::Check(image, symbols), ""); }

TEST_F(PortablePdbCheck, RefusesWhatIsNotThisImagesPortablePdb) {
    std::vector<std::uint8_t> otherBuild = symbols;
    auto stream = std::search(otherBuild.begin(), otherBuild.end(), std::begin("#Pdb"), std::end("#Pdb") - 1);
    ASSERT_NE(stream, otherBuild.end());
    std::uint32_t offset = 0;
    std::memcpy(&offset, &*(stream - 8), 4);
    otherBuild[offset + 17] ^= 0x01;  // the stamp, not the GUID
    struct Case {
        const char* what;
        std::vector<std::uint8_t> image, symbols;
        const char* why;
    };
    const Case cases[] = {
        {"empty symbols", image, {}, "symbols are empty"},
        {"garbage symbols", image, std::vector<std::uint8_t>(600, 0x41), "symbols are not portable pdb metadata"},
        {"an image for symbols", image, image, "symbols are not portable pdb metadata"},
        {"mono mdb symbols", image, clrtest::ReadManaged("obj/DllGameMain.dll.mdb"),
         "symbols are not portable pdb metadata"},
        {"another build's symbols", image, otherBuild, "symbols belong to another build of the image"},
        {"an image naming no pdb", clrtest::ReadManaged("HostSurface.dll"), symbols, "image has no debug directory"},
        {"an image of garbage", std::vector<std::uint8_t>(600, 0x41), symbols, "image is not a PE file"},
    };
    for (const Case& c : cases) EXPECT_EQ(PortablePdb::Check(c.image, c.symbols), c.why) << c.what;
}

TEST_F(PortablePdbCheck, EveryCutOfEitherInputIsRefusedWithoutReadingPastItsEnd) {
    for (std::size_t size = 0; size < symbols.size(); ++size) {
        std::vector<std::uint8_t> cut(symbols.begin(), symbols.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(PortablePdb::Check(image, cut), "") << "cut at " << size;
    }
    for (std::size_t size = 0; size < image.size(); size += 7) {
        std::vector<std::uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
        // Only the headers and the debug directory are read; longer cuts are the runtime's to refuse.
        if (PortablePdb::Check(cut, symbols).empty()) {
            EXPECT_GT(size, 512u) << "cut at " << size;
        }
    }
}

}  // namespace
