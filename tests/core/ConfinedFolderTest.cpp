#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/util/ConfinedFolder.h"
#include "core/util/Exception.h"
#include "tests/support/ArchiveBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

using core::ConfinedFolder;
using testsupport::ReadText;
using testsupport::ToBytes;
using testsupport::WriteText;

class ConfinedFolderTest : public ::testing::Test {
protected:
    ConfinedFolderTest() {
        std::filesystem::create_directories(sandbox / "root");
        std::filesystem::create_directories(sandbox / "outside");
        WriteText(sandbox / "outside/secret", "keep");
    }
    void Write(ConfinedFolder& r_folder, const std::string& r_name, ConfinedFolder::Existing r_existing,
               const std::string& r_text, bool r_parents = true) {
        ConfinedFolder::File file = r_folder.CreateFile(r_name, r_existing, r_parents);
        file.Write(ToBytes(r_text));
        file.Close();
    }
    // Runs r_call and expects it to throw core::Exception whose message contains r_fragment.
    template <class F>
    void ExpectRefused(F r_call, const std::string& r_fragment) {
        try {
            r_call();
            ADD_FAILURE() << "expected a refusal mentioning " << r_fragment;
        } catch (const core::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(r_fragment), std::string::npos) << e.what();
        }
    }
    testsupport::TempFolder sandbox;
};

TEST_F(ConfinedFolderTest, WritesFilesAndFoldersBelowTheRootMakingTheRootWhenMissing) {
    ConfinedFolder folder(sandbox / "new/root");
    Write(folder, "a/b/c.txt", ConfinedFolder::Existing::Truncate, "hello");
    folder.CreateFolders("d/e/");
    EXPECT_EQ(ReadText(sandbox / "new/root/a/b/c.txt"), "hello");
    EXPECT_TRUE(std::filesystem::is_directory(sandbox / "new/root/d/e"));

    Write(folder, "a/b/c.txt", ConfinedFolder::Existing::Truncate, "hi");
    EXPECT_EQ(ReadText(sandbox / "new/root/a/b/c.txt"), "hi");  // truncated, not appended
    Write(folder, "a/b/c.txt", ConfinedFolder::Existing::Replace, "x");
    EXPECT_EQ(ReadText(sandbox / "new/root/a/b/c.txt"), "x");
}

TEST_F(ConfinedFolderTest, WithoutParentsAMissingFolderFails) {
    ConfinedFolder folder(sandbox / "root");
    ExpectRefused([&] { Write(folder, "d/f", ConfinedFolder::Existing::Replace, "x", false); }, "d/f");
    EXPECT_FALSE(std::filesystem::exists(sandbox / "root/d"));
    ConfinedFolder missing(sandbox / "missing");
    ExpectRefused([&] { Write(missing, "f", ConfinedFolder::Existing::Replace, "x", false); }, "missing");
}

TEST_F(ConfinedFolderTest, NeverWritesThroughALinkPlantedInTheFolder) {
    std::filesystem::create_directory_symlink(sandbox / "outside", sandbox / "root/dir");
    std::filesystem::create_symlink(sandbox / "outside/secret", sandbox / "root/leaf");
    ConfinedFolder folder(sandbox / "root");

    ExpectRefused([&] { Write(folder, "dir/secret", ConfinedFolder::Existing::Truncate, "x"); }, "symbolic link");
    ExpectRefused([&] { Write(folder, "dir/new", ConfinedFolder::Existing::Replace, "x"); }, "symbolic link");
    ExpectRefused([&] { folder.CreateFolders("dir/sub"); }, "symbolic link");
    ExpectRefused([&] { Write(folder, "leaf", ConfinedFolder::Existing::Truncate, "x"); }, "symbolic link");
    EXPECT_EQ(ReadText(sandbox / "outside/secret"), "keep");
    EXPECT_EQ(std::filesystem::directory_iterator(sandbox / "outside")->path().filename(), "secret");

    // Replacing removes the link itself and writes a plain file in its place.
    Write(folder, "leaf", ConfinedFolder::Existing::Replace, "new");
    EXPECT_FALSE(std::filesystem::is_symlink(sandbox / "root/leaf"));
    EXPECT_EQ(ReadText(sandbox / "root/leaf"), "new");
    EXPECT_EQ(ReadText(sandbox / "outside/secret"), "keep");
}

TEST_F(ConfinedFolderTest, RefusesNamesOutsideAndThingsThatAreNotFiles) {
    ConfinedFolder folder(sandbox / "root");
    ExpectRefused([&] { Write(folder, "../outside/secret", ConfinedFolder::Existing::Truncate, "x"); }, "leaves");
    ExpectRefused([&] { Write(folder, "/etc/x", ConfinedFolder::Existing::Truncate, "x"); }, "absolute");
    ExpectRefused([&] { Write(folder, ".", ConfinedFolder::Existing::Truncate, "x"); }, "target folder");
    ASSERT_EQ(::mkfifo((sandbox / "root/fifo").c_str(), 0644), 0);
    // Must not hang waiting for a reader, and must not write into the FIFO.
    ExpectRefused([&] { Write(folder, "fifo", ConfinedFolder::Existing::Truncate, "x"); }, "fifo");
    folder.CreateFolders("sub");
    ExpectRefused([&] { Write(folder, "sub", ConfinedFolder::Existing::Replace, "x"); }, "sub");
    EXPECT_EQ(ReadText(sandbox / "outside/secret"), "keep");
}

}  // namespace
