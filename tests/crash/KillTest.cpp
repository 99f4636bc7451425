// gamehost killed with SIGKILL at random moments while it updates a few hundred bundles from a
// real nginx on loopback. After every kill the update state on disk must still be true: each
// entry names a file whose MD5 is the entry's, or no file. Then the next boot must complete,
// against the list the kill interrupted or, every other time, against the earlier list the server
// went back to; it leaves every listed bundle installed and recorded, and no temporary file.
//
// GAMEHOST_KILLS sets the number of kills (20 by default), GAMEHOST_KILL_BUNDLES the number of
// bundles that change between the two versions (200), GAMEHOST_KILL_SEED the random seed; the
// figures go to standard output as one "kill test:" line (scripts/kill_test.sh).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/util/HostTemporary.h"
#include "core/util/ZADozodi.h"
#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int EnvNumber(const char* r_name, int r_default) {
    const char* text = std::getenv(r_name);
    return text != nullptr ? std::max(1, std::atoi(text)) : r_default;
}

// A child with its standard output and error in files, standard input empty. The files are
// emptied before the child starts, so nothing of an earlier child is read as this one's.
pid_t Spawn(const std::vector<std::string>& r_argv, const std::string& r_out, const std::string& r_err) {
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(r_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(r_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv;
        for (const std::string& argument : r_argv) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in);
    close(out);
    close(err);
    return pid;
}

void KillAndReap(pid_t r_pid) {
    kill(r_pid, SIGKILL);
    int status = 0;
    waitpid(r_pid, &status, 0);
}

std::string Read(const std::string& r_path) {
    std::error_code error;
    if (!fs::exists(r_path, error)) return {};
    return testsupport::ReadFile(r_path);
}

std::string FileMd5(const std::string& r_path) { return VORODE::ZADozodi::MD5Encrypt(Read(r_path)); }

std::string Upper(std::string r_text) {
    for (char& c : r_text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r_text;
}

// The list of a published server tree: path -> MD5 text.
std::map<std::string, std::string> ReadList(const std::string& r_path) {
    std::map<std::string, std::string> list;
    std::istringstream in(testsupport::ReadFile(r_path));
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find(','), second = line.find(',', first + 1);
        if (first != std::string::npos) list[line.substr(0, first)] = line.substr(first + 1, second - first - 1);
    }
    return list;
}

class KillTest : public ::testing::Test {
protected:
    KillTest() {
        fs::copy(GAMEHOST_DEMO_DIR, m_game.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // The game with its bundles at one version: every generated bundle changes between versions.
    void WriteBundles(int r_version) {
        for (int i = 0; i < m_bundles; ++i) {
            std::string text = "bundle " + std::to_string(i) + " of version " + std::to_string(r_version) + "\n";
            text += testsupport::PatternBytes(2048 + static_cast<std::size_t>(i % 7) * 1024,
                                              static_cast<unsigned>(r_version * 1000 + i));
            testsupport::WriteFile(m_game / ("bundles/Load/B" + std::to_string(i) + "/data.txt"), text);
        }
    }
    void Publish(const std::string& r_out) {
        const pid_t pid =
            Spawn({GAMEHOST_PUBLISH_BIN, "--game=" + m_game.path(), "--out=" + r_out, "--keys=" + m_game / "keys.ini",
                   "--server_url=http://127.0.0.1:" + std::to_string(m_nginx.port())},
                  m_run / "publish.out", m_run / "publish.err");
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(m_run / "publish.err");
    }
    // What nginx serves from now on: one of the published trees.
    void Serve(const std::string& r_version) {
        const std::string link = m_run / "serve.new";
        fs::remove(link);
        fs::create_directory_symlink(m_run / (r_version + "/server"), link);
        fs::rename(link, m_run / "serve");
        m_serving = r_version;
    }
    std::map<std::string, std::string> ServedList() const {
        return ReadList(m_run / (m_serving + "/server/ab/demo/7/f1/Android/main.md5"));
    }
    pid_t StartBoot() {
        return Spawn(
            {GAMEHOST_BIN, "--boot=true", "--frames=0", "--unattended=exit", "--settings=" + m_game / "keys.ini",
             "--persistent_data_path=" + Root(), "--data_path=" + m_run / "data/data",
             "--resources_path=" + m_run / "A/resources", "--streaming_assets_path=" + m_run / "A/packaged",
             "--build_values=" + m_run / "A/build_values.ini"},
            m_run / "boot.out", m_run / "boot.err");
    }
    // A boot that must reach the game's entry; it is killed once there. How long it took.
    std::chrono::milliseconds CompletingBoot(bool& r_completed) {
        const auto started = Clock::now();
        const pid_t pid = StartBoot();
        r_completed = false;
        while (Clock::now() - started < std::chrono::seconds(60)) {
            if (Read(m_run / "boot.out").find("gamehost: booted to the game's entry") != std::string::npos) {
                r_completed = true;
                break;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        // Counted before the kill: what the start-up sweep and the boot itself left.
        m_leftTemporaries += Temporaries();
        KillAndReap(pid);
        if (!r_completed) {
            const std::string err = Read(m_run / "boot.err");
            ADD_FAILURE() << "the boot did not reach the game's entry; the end of what it logged:\n"
                          << err.substr(err.size() > 6000 ? err.size() - 6000 : 0);
        }
        return took;
    }

    // Entries of the saved update state whose file exists with other bytes.
    int Violations() const {
        const std::string record = Read(Root() + "/recorder.resource.json");
        if (record.empty()) return 0;
        const nlohmann::json json = nlohmann::json::parse(record, nullptr, false);
        if (json.is_discarded()) return 1;  // a torn record
        int violations = 0;
        if (!json.contains("abVersions")) return 0;
        for (const auto& [key, md5] : json["abVersions"].items()) {
            const std::string path = Root() + "/" + key;
            if (fs::exists(path) && FileMd5(path) != Upper(md5.get<std::string>())) {
                ADD_FAILURE() << key << " is recorded as " << md5 << " but holds " << FileMd5(path);
                ++violations;
            }
        }
        return violations;
    }
    // Whether every bundle of the served list is installed and recorded with its MD5.
    bool InstalledAsServed() const {
        const nlohmann::json json = nlohmann::json::parse(Read(Root() + "/recorder.resource.json"), nullptr, false);
        if (json.is_discarded() || !json.contains("abVersions")) return false;
        for (const auto& [path, md5] : ServedList()) {
            if (FileMd5(Root() + "/" + path) != Upper(md5) || !json["abVersions"].contains(path) ||
                Upper(json["abVersions"][path].get<std::string>()) != Upper(md5)) {
                ADD_FAILURE() << path << " is not the served one";
                return false;
            }
        }
        return true;
    }
    int Temporaries() const {
        int count = 0;
        std::error_code error;
        for (fs::recursive_directory_iterator it(Root(), error), end; !error && it != end; it.increment(error))
            if (core::HostTemporary::IsTemporaryName(it->path().filename().string())) ++count;
        return count;
    }
    std::string Root() const { return m_run / "data/persistent"; }

    testsupport::TempDir m_game{"gamehost-kill-game"};
    testsupport::TempDir m_run{"gamehost-kill-run"};
    testsupport::NginxServer m_nginx{m_run / "serve"};
    std::string m_serving;
    int m_leftTemporaries = 0;
    const int m_bundles = EnvNumber("GAMEHOST_KILL_BUNDLES", 200);
};

TEST_F(KillTest, AKilledUpdateLeavesATrueRecordAndTheNextBootCompletesAlsoAfterARollback) {
    const int kills = EnvNumber("GAMEHOST_KILLS", 20);
    const char* seedText = std::getenv("GAMEHOST_KILL_SEED");
    const unsigned seed =
        seedText != nullptr ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
    std::mt19937 random(seed);

    WriteBundles(1);
    ASSERT_NO_FATAL_FAILURE(Publish(m_run / "A"));
    WriteBundles(2);
    ASSERT_NO_FATAL_FAILURE(Publish(m_run / "B"));
    ASSERT_EQ(ReadList(m_run / "A/server/ab/demo/7/f1/Android/main.md5").size(),
              ReadList(m_run / "B/server/ab/demo/7/f1/Android/main.md5").size());

    // A first boot installs version A whole; its length bounds the moments of the kills.
    Serve("A");
    bool completed = false;
    const std::chrono::milliseconds full = CompletingBoot(completed);
    ASSERT_TRUE(completed);
    ASSERT_TRUE(InstalledAsServed());

    int boots = 0, violations = 0, rollbacks = 0, rollbacksRight = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // The server moves to the other version; the update is killed somewhere along the way.
        const std::string from = m_serving;
        Serve(from == "A" ? "B" : "A");
        const pid_t pid = StartBoot();
        std::uniform_int_distribution<long long> moment(0, full.count() * 11 / 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        KillAndReap(pid);
        violations += Violations();

        if (kill == 0) {
            // A leftover of the host's own beside one of the bundles, and a file of someone else.
            testsupport::WriteFile(Root() + "/load/b1_ab.tmp99999.7", "left by a killed run");
            testsupport::WriteFile(Root() + "/load/notes.txt", "not ours");
        }
        // Every other time the server goes back to the list the interrupted update came from.
        const bool rollback = kill % 2 == 0;
        if (rollback) Serve(from);
        CompletingBoot(completed);
        boots += completed ? 1 : 0;
        violations += Violations();
        const bool installed = completed && InstalledAsServed();
        if (rollback) {
            ++rollbacks;
            rollbacksRight += installed ? 1 : 0;
        } else {
            EXPECT_TRUE(installed) << "kill " << kill;
        }
        if (kill == 0) {
            EXPECT_FALSE(fs::exists(Root() + "/load/b1_ab.tmp99999.7")) << "swept at start-up";
            EXPECT_TRUE(fs::exists(Root() + "/load/notes.txt")) << "nothing else is touched";
        }
        if (HasFailure()) break;
    }
    std::cout << "kill test: " << kills << " kills, " << boots << " boots completed, " << violations
              << " invariant violations, rollbacks " << rollbacksRight << " of " << rollbacks
              << " installed the earlier list, " << m_leftTemporaries << " temporaries left after a boot (seed " << seed
              << ", " << m_bundles << " bundles, full update " << full.count() << " ms)" << std::endl;
    EXPECT_EQ(boots, kills);
    EXPECT_EQ(violations, 0);
    EXPECT_EQ(rollbacksRight, rollbacks);
    EXPECT_EQ(m_leftTemporaries, 0);
}

}  // namespace
