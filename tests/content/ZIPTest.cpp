#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "content/archive/ZIP.h"
#include "content/archive/ZipExtraction.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "platform/engine/Player.h"
#include "tests/support/ArchiveBuilder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::log::Level;
using testsupport::ArchiveBuilder;
using testsupport::Bytes;
using testsupport::ReadText;
using testsupport::WriteText;
using Entry = ArchiveBuilder::ZipEntry;
using Kind = ArchiveBuilder::Kind;

class ZIPTest : public testsupport::EngineTest {
protected:
    ZIPTest() {
        VORODE::GameThreadSingleton::instance().Cache();
        std::filesystem::create_directories(sandbox / "outside");
        WriteText(sandbox / "outside/secret", "keep");
    }

    // Steps frames until the task completes; the extraction itself runs on pool threads.
    bool Await(const core::Task<bool>& r_task) {
        for (int i = 0; i < 10000 && !r_task.IsCompleted(); ++i) {
            Frame();
            if (!r_task.IsCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(r_task.IsCompleted());
        return r_task.IsCompleted() && r_task.Result();
    }
    std::string target() const { return (sandbox / "out").string(); }
    // Everything under the sandbox that is not below the target folder.
    std::vector<std::string> Outside() const {
        std::vector<std::string> rest;
        for (const std::string& name : sandbox.Tree())
            if (name.rfind("out/", 0) != 0 && name != "pack.zip") rest.push_back(name);
        return rest;
    }
    std::vector<std::string> Inside() const { return sandbox.Tree("out"); }
    std::vector<std::string> Errors() { return log().Texts(Level::Error); }

    testsupport::TempFolder sandbox;
    const std::vector<std::string> untouched{"outside/", "outside/secret"};
};

struct GoodCase {
    const char* what;
    std::vector<Entry> entries;
    std::vector<std::string> tree;  // below the target folder
};

TEST_F(ZIPTest, GoodArchivesUnpackCompletelyWhateverTheirHeadersSay) {
    const std::string big = ArchiveBuilder::Noise(100 * 1024, 7) + std::string(50 * 1024, 'z');
    const GoodCase cases[] = {
        {"only folder entries",
         {{"a/", "", Kind::Folder}, {"a/b/", "", Kind::Folder}, {"c/", "", Kind::Folder}},
         {"a/", "a/b/", "c/"}},
        {"a file without its folder entries", {{"a/b/c.txt", "abc"}}, {"a/", "a/b/", "a/b/c.txt"}},
        {"sizes after the data",
         {{"stored.bin", big, Kind::File, false, true}, {"deflated.bin", big, Kind::File, true, true}},
         {"deflated.bin", "stored.bin"}},
        {"sizes in the headers",
         {{"stored.bin", big, Kind::File, false, false}, {"deflated.bin", big, Kind::File, true, false}},
         {"deflated.bin", "stored.bin"}},
        {"an empty file and a dotted name", {{"./e/empty", ""}, {"x/../y.txt", "y"}}, {"e/", "e/empty", "y.txt"}},
        {"a name in Chinese", {{"资源/配置.txt", "内容"}}, {"资源/", "资源/配置.txt"}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(sandbox / "out");
        log().Clear();
        EXPECT_TRUE(Await(GAME::ZIP::Unzip(ArchiveBuilder::Zip(c.entries), target())));
        EXPECT_EQ(Inside(), c.tree);
        for (const Entry& entry : c.entries) {
            if (entry.kind != Kind::File) continue;
            EXPECT_EQ(ReadText(std::filesystem::path(target()) / std::filesystem::path(entry.name).lexically_normal()),
                      entry.data)
                << entry.name;
        }
        EXPECT_EQ(log().Texts(Level::Info), std::vector<std::string>{"解压目录 : " + target() + "/"});
        EXPECT_EQ(Errors(), std::vector<std::string>{});
    }
}

TEST_F(ZIPTest, TheFileFormAndAFolderWithItsSlashGiveTheSameResult) {
    Bytes zip = ArchiveBuilder::Zip({{"a/b.txt", "from a file"}});
    WriteText(sandbox / "pack.zip", std::string(zip.begin(), zip.end()));
    EXPECT_TRUE(Await(GAME::ZIP::Unzip((sandbox / "pack.zip").string(), target() + "/")));
    EXPECT_EQ(ReadText(sandbox / "out/a/b.txt"), "from a file");
    EXPECT_EQ(log().Texts(Level::Info), std::vector<std::string>{"解压目录 : " + target() + "/"});
}

TEST_F(ZIPTest, AnExistingFileIsReplacedNotAppendedTo) {
    std::filesystem::create_directories(sandbox / "out");
    WriteText(sandbox / "out/f.txt", std::string(1000, 'o'));
    EXPECT_TRUE(Await(GAME::ZIP::Unzip(ArchiveBuilder::Zip({{"f.txt", "new"}}), target())));
    EXPECT_EQ(ReadText(sandbox / "out/f.txt"), "new");
}

TEST_F(ZIPTest, TheResultIsDeliveredOnTheMainThreadByTheQueue) {
    core::Task<bool> task = GAME::ZIP::Unzip(ArchiveBuilder::Zip({{"f.txt", "x"}}), target());
    bool onMain = false;
    task.ContinueWith([&](const core::Task<bool>&) { onMain = platform::engine::IsMainThread(); });
    // However long the worker takes, nothing completes between frames.
    for (int i = 0; i < 10000 && !std::filesystem::exists(sandbox / "out/f.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(Await(task));
    EXPECT_TRUE(onMain);
}

TEST_F(ZIPTest, EmptyBytesFailBeforeAnyFolderIsMade) {
    EXPECT_FALSE(Await(GAME::ZIP::Unzip(Bytes{}, target())));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind(">>> 解压错误: 压缩文件不能为空！  ", 0), 0u) << Errors()[0];
    EXPECT_FALSE(std::filesystem::exists(sandbox / "out"));
    EXPECT_TRUE(log().Texts(Level::Info).empty());
}

TEST_F(ZIPTest, AMissingSourceFileFailsWithItsName) {
    EXPECT_FALSE(Await(GAME::ZIP::Unzip((sandbox / "missing.zip").string(), target())));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind(">>> 解压错误: ", 0), 0u);
    EXPECT_NE(Errors()[0].find("missing.zip"), std::string::npos);
}

struct HostileCase {
    const char* what;
    Bytes archive;
    std::vector<std::string> inside;  // what may be written below the target before the failure
};

TEST_F(ZIPTest, HostileArchivesFailWithoutWritingOutsideTheFolder) {
    const std::string absolute = "/tmp/gamehost-zip-slip-" + std::to_string(::getpid());
    const std::string payload = ArchiveBuilder::Noise(3000, 1);
    Bytes good =
        ArchiveBuilder::Zip({{"one.txt", payload, Kind::File, false}, {"two.txt", payload, Kind::File, false}});
    Bytes truncated(good.begin(), good.begin() + 30 + 7 + 3000 + 30 + 7 + 1000);  // inside two.txt's data
    Bytes garbage = testsupport::ToBytes(ArchiveBuilder::Noise(5000, 3));
    const HostileCase cases[] = {
        {"a name climbing out",
         ArchiveBuilder::Zip({{"first.txt", "1"}, {"../escaped.txt", "x"}, {"after.txt", "2"}}),
         {"first.txt"}},
        {"a name climbing out through a folder", ArchiveBuilder::Zip({{"a/../../escaped.txt", "x"}}), {}},
        {"an absolute name", ArchiveBuilder::Zip({{absolute, "x"}}), {}},
        {"a cut-off archive", truncated, {"one.txt", "two.txt"}},
        {"a stored entry claiming more than it has",
         ArchiveBuilder::Zip(
             {{"big.txt", payload, Kind::File, false, false, 4000}, {"next.txt", "n", Kind::File, false}}),
         {"big.txt"}},
        {"a stored entry claiming less than it has",
         ArchiveBuilder::Zip({{"small.txt", payload, Kind::File, false, false, 100}}),
         {"small.txt"}},
        {"a wrong checksum",
         ArchiveBuilder::Zip({{"crc.txt", payload, Kind::File, true, false, {}, 1234}}),
         {"crc.txt"}},
        {"not an archive", garbage, {}},
        {"a TAR", ArchiveBuilder::Tar({{"t.txt", "t"}}), {}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(sandbox / "out");
        log().Clear();
        EXPECT_FALSE(Await(GAME::ZIP::Unzip(c.archive, target())));
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0].rfind(">>> 解压错误: ", 0), 0u) << Errors()[0];
        EXPECT_EQ(Outside(), untouched);
        EXPECT_EQ(Inside(), c.inside);
        EXPECT_FALSE(std::filesystem::exists(absolute));
    }
}

TEST_F(ZIPTest, LinksPlantedInTheFolderAreNeverWrittenThrough) {
    std::filesystem::create_directories(sandbox / "out");
    std::filesystem::create_directory_symlink(sandbox / "outside", sandbox / "out/dir");
    std::filesystem::create_symlink(sandbox / "outside/secret", sandbox / "out/leaf");
    for (const char* name : {"dir/secret", "dir/new.txt", "leaf"}) {
        SCOPED_TRACE(name);
        log().Clear();
        EXPECT_FALSE(Await(GAME::ZIP::Unzip(ArchiveBuilder::Zip({{name, "pwned"}}), target())));
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Outside(), untouched);
        EXPECT_EQ(ReadText(sandbox / "outside/secret"), "keep");
    }
}

TEST_F(ZIPTest, LinkEntriesAreSkippedSoLaterEntriesCannotFollowThem) {
    Bytes archive = ArchiveBuilder::Zip({
        {"link", (sandbox / "outside").string(), Kind::Symlink, false},
        {"link/secret", "pwned"},
        {"leaf", (sandbox / "outside/secret").string(), Kind::Symlink, false},
        {"leaf", "plain"},
    });
    EXPECT_TRUE(Await(GAME::ZIP::Unzip(archive, target())));
    EXPECT_EQ(Inside(), (std::vector<std::string>{"leaf", "link/", "link/secret"}));
    EXPECT_EQ(ReadText(sandbox / "out/leaf"), "plain");
    EXPECT_EQ(Outside(), untouched);
    EXPECT_EQ(ReadText(sandbox / "outside/secret"), "keep");
}

// Archives of several megabytes are spread over threads; these run the extraction directly, with
// a fixed thread count, so the sharded path is taken whatever the machine. From the archive's
// file, each shard's reader is shown a listing of its own entries; from memory, it reads them all.
class ZipExtractionTest : public ::testing::TestWithParam<bool> {
protected:
    static std::vector<Entry> ManyFiles(int r_count) {
        std::vector<Entry> entries;
        for (int i = 0; i < r_count; ++i)
            entries.push_back({"d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".bin",
                               ArchiveBuilder::Noise(64 * 1024, static_cast<std::uint32_t>(i)), Kind::File,
                               i % 2 == 0});
        return entries;
    }
    // From the bytes, or (with the parameter) from a file holding them.
    void Extract(const Bytes& r_archive, const std::filesystem::path& r_out, unsigned r_threads = 4,
                 const std::function<void()>& r_afterLastEntry = nullptr) {
        if (!GetParam()) return GAME::ZipExtraction(r_archive, r_out).Run(r_threads, r_afterLastEntry);
        const std::filesystem::path file = sandbox / ("in" + std::to_string(m_files++) + ".zip");
        testsupport::WriteFile(file.string(), std::string(r_archive.begin(), r_archive.end()));
        GAME::ZipExtraction::FromFile(file, r_out).Run(r_threads, r_afterLastEntry);
    }
    testsupport::TempFolder sandbox;

private:
    int m_files = 0;
};

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, ZipExtractionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& r_info) { return r_info.param ? "File" : "Memory"; });

TEST_P(ZipExtractionTest, ShardedExtractionWritesEveryEntryAndKeepsArchiveOrderPerFile) {
    std::vector<Entry> entries = ManyFiles(90);
    entries.insert(entries.begin() + 10, Entry{"same.txt", "first"});
    entries.push_back(Entry{"same.txt", "second"});
    Bytes archive = ArchiveBuilder::Zip(entries);
    ASSERT_GT(archive.size(), 5u * 1024 * 1024);
    Extract(archive, sandbox / "out");
    for (const Entry& entry : entries) {
        if (entry.name == "same.txt") continue;
        ASSERT_EQ(ReadText(sandbox / "out" / entry.name), entry.data) << entry.name;
    }
    EXPECT_EQ(ReadText(sandbox / "out/same.txt"), "second");
}

// Shards in runs of archive order: every entry arrives, the runs of large and small entries alike.
TEST_P(ZipExtractionTest, ShardedExtractionWritesEveryEntry) {
    std::vector<Entry> entries = ManyFiles(90);
    for (int i = 0; i < 40; ++i) entries.push_back(Entry{"small/" + std::to_string(i), std::to_string(i)});
    Extract(ArchiveBuilder::Zip(entries), sandbox / "out");
    for (const Entry& entry : entries) ASSERT_EQ(ReadText(sandbox / "out" / entry.name), entry.data) << entry.name;
    EXPECT_THROW(GAME::ZipExtraction::FromFile(sandbox / "missing.zip", sandbox / "out").Run(4), std::exception);
}

TEST_P(ZipExtractionTest, ShardedExtractionWritesNothingAfterARefusedName) {
    std::vector<Entry> entries = ManyFiles(90);
    entries[45].name = "../escaped.bin";
    EXPECT_THROW(Extract(ArchiveBuilder::Zip(entries), sandbox / "out"), std::exception);
    for (int i = 0; i < 90; ++i)
        EXPECT_EQ(std::filesystem::exists(sandbox / "out" / entries[static_cast<std::size_t>(i)].name), i < 45) << i;
    EXPECT_FALSE(std::filesystem::exists(sandbox / "escaped.bin"));
}

TEST_P(ZipExtractionTest, ShardedExtractionReportsABadEntryAndStopsAfterIt) {
    std::vector<Entry> entries = ManyFiles(90);
    entries[30].statedCrc = 42;
    try {
        Extract(ArchiveBuilder::Zip(entries), sandbox / "out");
        ADD_FAILURE() << "a bad checksum went unnoticed";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("CRC"), std::string::npos) << e.what();
    }
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(ReadText(sandbox / "out" / entries[static_cast<std::size_t>(i)].name),
                  entries[static_cast<std::size_t>(i)].data);
}

TEST_P(ZipExtractionTest, TheLastEntryIsAnnouncedBeforeTheReaderClosesAndNeverAfterAFailure) {
    // The unzip posts its success there, so a failure to close the reader comes after it.
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        const std::vector<Entry> entries = ManyFiles(90);
        const std::filesystem::path out = sandbox / ("good" + std::to_string(threads));
        int announced = 0;
        Extract(ArchiveBuilder::Zip(entries), out, threads, [&] {
            ++announced;
            for (const Entry& entry : entries) EXPECT_EQ(ReadText(out / entry.name), entry.data) << entry.name;
        });
        EXPECT_EQ(announced, 1);

        std::vector<Entry> broken = ManyFiles(90);
        broken[30].statedCrc = 42;
        bool reached = false;
        EXPECT_ANY_THROW(Extract(ArchiveBuilder::Zip(broken), sandbox / ("bad" + std::to_string(threads)), threads,
                                 [&] { reached = true; }));
        EXPECT_FALSE(reached);
    }
}

}  // namespace
