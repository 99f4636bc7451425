#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/util/SafePath.h"
#include "tests/support/TempFolder.h"

namespace {

using core::SafePath;

struct NameCase {
    std::string name;
    std::string relative;  // the resolved name; "!" = refused
};

TEST(SafePathTest, NamesAreResolvedAsTextAndRefusedWhenTheyLeaveTheRoot) {
    const NameCase cases[] = {
        {"a.txt", "a.txt"},
        {"a/b/c.txt", "a/b/c.txt"},
        {"a//b/./c", "a/b/c"},
        {"a/b/", "a/b"},
        {"a/../b", "b"},
        {"./x", "x"},
        {".", ""},
        {"a/..", ""},
        {"..\\x", "..\\x"},  // a backslash is an ordinary character here
        {"...", "..."},
        {"", "!"},
        {"/x", "!"},
        {"//x", "!"},
        {"../x", "!"},
        {"..", "!"},
        {"a/../../x", "!"},
        {"a/b/../../../x", "!"},
        {std::string("a\0b", 3), "!"},
    };
    for (const NameCase& c : cases) {
        SafePath::Joined joined = SafePath::Relative(c.name);
        if (c.relative == "!") {
            EXPECT_FALSE(joined.ok()) << c.name;
            EXPECT_TRUE(joined.relative.empty()) << c.name;
        } else {
            EXPECT_TRUE(joined.ok()) << c.name << ": " << joined.error;
            EXPECT_EQ(joined.relative.string(), c.relative) << c.name;
        }
    }
}

TEST(SafePathTest, JoinRefusesANameThatPassesThroughALinkBelowTheRoot) {
    testsupport::TempFolder sandbox;
    std::filesystem::create_directories(sandbox / "root/real");
    std::filesystem::create_directories(sandbox / "outside");
    std::filesystem::create_directory_symlink(sandbox / "outside", sandbox / "root/out");
    std::filesystem::create_symlink(sandbox / "outside/f", sandbox / "root/real/leaf");
    const std::filesystem::path root = sandbox / "root";

    EXPECT_EQ(SafePath::Join(root, "real/new/file").path, root / "real/new/file");
    EXPECT_EQ(SafePath::Join(root, "x/../real").path, root / "real");
    EXPECT_EQ(SafePath::Join(root, ".").path, root);

    for (const char* name : {"out/x", "out", "real/leaf", "real/../out/x"}) {
        SafePath::Joined joined = SafePath::Join(root, name);
        EXPECT_FALSE(joined.ok()) << name;
        EXPECT_TRUE(joined.path.empty()) << name;
        EXPECT_NE(joined.error.find("symbolic link"), std::string::npos) << joined.error;
    }
    EXPECT_FALSE(SafePath::Join(root, "../outside/x").ok());
}

TEST(SafePathTest, TheRootItselfMayBeALink) {
    testsupport::TempFolder sandbox;
    std::filesystem::create_directories(sandbox / "real");
    std::filesystem::create_directory_symlink(sandbox / "real", sandbox / "root");
    EXPECT_TRUE(SafePath::Join(sandbox / "root", "a/b").ok());
}

}  // namespace
