#include "core/util/HostTemporary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/util/AtomicFile.h"
#include "tests/support/TempDir.h"

namespace {

using core::HostTemporary;

TEST(HostTemporaryTest, OnlyTheHostsOwnTemporaryNamesAreRecognised) {
    struct Case {
        const char* name;
        bool temporary;
    };
    for (const Case& c :
         {Case{"recorder.resource.json.tmp4123.7", true}, Case{"a_ab.tmp1.0", true},
          Case{"a_ab.tmp4123.7.tmp4123.9", true}, Case{"big.bin.tmp.part12", true}, Case{"big.bin.tmp.merge", true},
          // Near misses are other people's files.
          Case{"a_ab", false}, Case{"a.tmp", false}, Case{".tmp5.1", false}, Case{"x.tmp5.", false},
          Case{"x.tmp.5", false}, Case{"x.tmp5x.1", false}, Case{"x.tmp.part", false}, Case{"x.tmp.partA", false},
          Case{"notes.tmp12.3.txt", false}, Case{"x.tmp.merged", false}})
        EXPECT_EQ(HostTemporary::IsTemporaryName(c.name), c.temporary) << c.name;
    EXPECT_TRUE(HostTemporary::IsTemporaryName(
        std::filesystem::path(HostTemporary::PathBeside("/r/main.md5")).filename().string()));
    EXPECT_NE(HostTemporary::PathBeside("/r/x"), HostTemporary::PathBeside("/r/x"));
}

TEST(HostTemporaryTest, TheSweepRemovesTemporariesAtAnyDepthAndNothingElseNorBeyondALink) {
    testsupport::TempDir root{"gamehost-sweep"};
    testsupport::TempDir outside{"gamehost-sweep-outside"};
    const std::set<std::string> kept = {"recorder.resource.json", "ui/a_ab", "ui/deep/b_ab", "a.tmp", "x.tmp.partA"};
    const std::set<std::string> swept = {"recorder.resource.json.tmp77.0", "ui/a_ab.tmp77.3", "ui/deep/b_ab.tmp.part2",
                                         "ui/deep/b_ab.tmp.merge"};
    for (const auto& name : kept) testsupport::WriteFile(root / name, "k");
    for (const auto& name : swept) testsupport::WriteFile(root / name, "s");
    // A link to a folder outside, holding a temporary name, and a link that has one.
    testsupport::WriteFile(outside / "theirs.tmp9.9", "t");
    std::filesystem::create_directory_symlink(outside.path(), root / "linked");
    std::filesystem::create_symlink(outside / "theirs.tmp9.9", root / "link.tmp9.9");

    EXPECT_EQ(HostTemporary::Sweep(root.path()), swept.size() + 1);
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(root / name)) << name;
    for (const auto& name : swept) EXPECT_FALSE(std::filesystem::exists(root / name)) << name;
    EXPECT_FALSE(std::filesystem::is_symlink(root / "link.tmp9.9")) << "the link itself goes";
    EXPECT_TRUE(std::filesystem::exists(outside / "theirs.tmp9.9")) << "nothing beyond a link is touched";
    EXPECT_EQ(HostTemporary::Sweep(root / "missing"), 0u);
}

TEST(HostTemporaryTest, AnAtomicWriteLeavesNoTemporary) {
    testsupport::TempDir root{"gamehost-atomic"};
    ASSERT_TRUE(core::WriteFileAtomically(root / "a/file", {'x'}));
    ASSERT_TRUE(core::WriteFileAtomically(root / "a/file", {'y'}));
    EXPECT_EQ(HostTemporary::Sweep(root.path()), 0u);
    std::string error;
    EXPECT_FALSE(core::WriteFileAtomically(root / "a/file/below", {'z'}, &error));
    EXPECT_EQ(HostTemporary::Sweep(root.path()), 0u) << "nor a failed one";
}

}  // namespace
