#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "content/archive/TAR.h"
#include "platform/clock/Clock.h"
#include "tests/support/ArchiveBuilder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::log::Level;
using testsupport::ArchiveBuilder;
using testsupport::Bytes;
using testsupport::ReadText;
using testsupport::WriteText;
using Entry = ArchiveBuilder::TarEntry;
using Kind = ArchiveBuilder::Kind;

class TARTest : public testsupport::EngineTest {
protected:
    TARTest() {
        platform::clock::SetCurrent(&clock);
        std::filesystem::create_directories(sandbox / "out");
        std::filesystem::create_directories(sandbox / "outside");
        WriteText(sandbox / "outside/secret", "keep");
    }
    ~TARTest() override { platform::clock::SetCurrent(nullptr); }

    void Untar(const Bytes& r_archive) {
        GAME::TAR::Untar(
            r_archive, (sandbox / "out").string(), [this] { ++successes; }, [this] { ++errors; });
    }
    // Frames with the pause between entries elapsed, until the routine has ended.
    void Finish() {
        for (int i = 0; i < 100 && successes + errors == 0; ++i) {
            clock.Advance(std::chrono::milliseconds(GAME::TAR::kStepPauseMilliseconds));
            Frame();
        }
    }
    std::vector<std::string> Inside() const { return sandbox.Tree("out"); }
    std::vector<std::string> Outside() const {
        std::vector<std::string> rest;
        for (const std::string& name : sandbox.Tree())
            if (name.rfind("out/", 0) != 0) rest.push_back(name);
        return rest;
    }

    platform::clock::ManualClock clock;
    testsupport::TempFolder sandbox;
    int successes = 0;
    int errors = 0;
    const std::vector<std::string> untouched{"outside/", "outside/secret"};
};

TEST_F(TARTest, OneEntryIsWrittenPerStepAndTheFirstBeforeUntarReturns) {
    Untar(ArchiveBuilder::Tar({{"d/", "", Kind::Folder}, {"d/a.txt", "a"}, {"d/b.txt", "b"}}));
    EXPECT_EQ(Inside(), std::vector<std::string>{"d/"});

    // Frames come and go, but the next entry waits for the pause.
    Frames(3);
    EXPECT_EQ(Inside(), std::vector<std::string>{"d/"});
    clock.Advance(std::chrono::milliseconds(9));
    Frame();
    EXPECT_EQ(Inside(), std::vector<std::string>{"d/"});

    clock.Advance(std::chrono::milliseconds(1));
    Frame();
    EXPECT_EQ(Inside(), (std::vector<std::string>{"d/", "d/a.txt"}));
    // One entry per frame even when much more time has passed.
    clock.Advance(std::chrono::seconds(5));
    Frame();
    EXPECT_EQ(Inside(), (std::vector<std::string>{"d/", "d/a.txt", "d/b.txt"}));
    EXPECT_EQ(successes, 0);

    Finish();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(ReadText(sandbox / "out/d/b.txt"), "b");
    EXPECT_TRUE(log().Lines().empty());
}

TEST_F(TARTest, AFileWhoseFolderIsMissingFailsWithTheGeneralMessage) {
    Untar(ArchiveBuilder::Tar({{"d/f", "x"}, {"later.txt", "y"}}));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(log().Texts(Level::Error), std::vector<std::string>{std::string(GAME::TAR::kEntryFailureMessage)});
    Finish();
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(Inside().empty());
}

struct NameCase {
    const char* what;
    std::vector<Entry> entries;
    bool succeeds;
    std::vector<std::string> inside;
};

TEST_F(TARTest, NamesAreJoinedAsTextAndNeverLeaveTheFolder) {
    const NameCase cases[] = {
        {"a leading slash repeats the separator", {{"/x", "x"}, {"//y/", "", Kind::Folder}}, true, {"x", "y/"}},
        {"a name climbing out", {{"ok.txt", "1"}, {"../escaped", "x"}, {"after.txt", "2"}}, false, {"ok.txt"}},
        {"a name climbing out through a folder", {{"a/", "", Kind::Folder}, {"a/../../escaped", "x"}}, false, {"a/"}},
        {"links and devices are skipped",
         {{"link", (sandbox / "outside").string(), Kind::Symlink},
          {"link/", "", Kind::Folder},
          {"link/secret", "pwned"},
          {"hard", (sandbox / "outside/secret").string(), Kind::Hardlink},
          {"pipe", "", Kind::Fifo},
          {"plain.txt", ""}},
         true,
         {"link/", "link/secret", "plain.txt"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(sandbox / "out");
        std::filesystem::create_directories(sandbox / "out");
        successes = errors = 0;
        log().Clear();
        Untar(ArchiveBuilder::Tar(c.entries));
        Finish();
        EXPECT_EQ(successes, c.succeeds ? 1 : 0);
        EXPECT_EQ(errors, c.succeeds ? 0 : 1);
        EXPECT_EQ(log().Texts(Level::Error).size(), c.succeeds ? 0u : 1u);
        EXPECT_EQ(Inside(), c.inside);
        EXPECT_EQ(Outside(), untouched);
        EXPECT_EQ(ReadText(sandbox / "outside/secret"), "keep");
    }
}

TEST_F(TARTest, AnExistingFileOrPlantedLinkIsReplacedNeverFollowed) {
    WriteText(sandbox / "out/f.txt", std::string(1000, 'o'));
    std::filesystem::create_symlink(sandbox / "outside/secret", sandbox / "out/leaf");
    Untar(ArchiveBuilder::Tar({{"f.txt", "new"}, {"leaf", "plain"}}));
    Finish();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(ReadText(sandbox / "out/f.txt"), "new");
    EXPECT_FALSE(std::filesystem::is_symlink(sandbox / "out/leaf"));
    EXPECT_EQ(ReadText(sandbox / "out/leaf"), "plain");
    EXPECT_EQ(ReadText(sandbox / "outside/secret"), "keep");
}

TEST_F(TARTest, AFolderLinkPlantedInTheFolderIsNotWrittenThrough) {
    std::filesystem::create_directory_symlink(sandbox / "outside", sandbox / "out/dir");
    Untar(ArchiveBuilder::Tar({{"dir/secret", "pwned"}}));
    Finish();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ReadText(sandbox / "outside/secret"), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox / "outside"), {}), 1);
}

TEST_F(TARTest, AThrowingSuccessCallbackIsLoggedButIsNoError) {
    GAME::TAR::Untar(
        ArchiveBuilder::Tar({{"f.txt", "x"}}), (sandbox / "out").string(),
        [this] {
            ++successes;
            throw std::runtime_error("success handler broke");
        },
        [this] { ++errors; });
    Finish();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(log().Texts(Level::Error), std::vector<std::string>{"success handler broke"});
}

TEST_F(TARTest, MalformedOrCutOffArchivesEndThroughTheErrorCallback) {
    Bytes whole = ArchiveBuilder::Tar({{"a.txt", ArchiveBuilder::Noise(4000, 2)}, {"b.txt", "b"}});
    const Bytes archives[] = {
        testsupport::ToBytes(ArchiveBuilder::Noise(3000, 5)),
        Bytes(whole.begin(), whole.begin() + 512 + 1000),
        ArchiveBuilder::Zip({{"z.txt", "z"}}),
    };
    for (const Bytes& archive : archives) {
        successes = errors = 0;
        log().Clear();
        Untar(archive);
        Finish();
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(errors, 1);
        ASSERT_EQ(log().Texts(Level::Error).size(), 1u);
        EXPECT_FALSE(log().Texts(Level::Error)[0].empty());
    }
}

TEST_F(TARTest, EmptyBytesOnlyRunTheErrorCallback) {
    GAME::TAR::Untar({}, (sandbox / "out").string());
    EXPECT_TRUE(log().Lines().empty());
    EXPECT_EQ(player().Find("GAME.TAR"), nullptr);  // no routine was ever started
    Untar({});
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(log().Lines().empty());
}

}  // namespace
