// The main job as a user runs it: gamehost-publish writes the demo game, a real nginx serves it,
// gamehost runs as a child process from a data root of the run to the demo's own quit. The second
// run finds everything current; a republished change downloads exactly the changed bundles and
// runs the new code. Nothing any of them prints shows a key or the build values' contents.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/NginxServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The exit code has disjoint ranges: the program's own code, 128 plus the signal number for a
// child that died from a signal, and -1, which is also what comes back when the pipes can't be
// created.
struct Outcome {
    int exitCode = -1;  // -1: killed after the time limit
    std::string out;
    std::string err;
};

// Runs a program with exactly these arguments and collects what it writes; killed after r_limit.
Outcome RunProgram(const std::vector<std::string>& r_argv, std::chrono::seconds r_limit = std::chrono::seconds(90)) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    // In the child the pipes' write ends take the place of standard output and standard error, and
    // the originals are then closed so that the new program doesn't inherit spare copies.
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        close(out[1]);
        close(err[1]);
        std::vector<char*> argv;
        for (const std::string& argument : r_argv) argv.push_back(const_cast<char*>(argument.c_str()));
        // execv reads the array up to a null pointer. It does no PATH search, so the first
        // argument must be a path to the program.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    // The parent has to drop its own write ends. While one is open, read never reports end of file
    // and the loop below would run until the deadline.
    close(out[1]);
    close(err[1]);
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + r_limit;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    // Counts the streams that haven't reached end of file. Both are drained together, because a
    // child blocked on a full error pipe would never finish its standard output.
    int open = 2;
    bool killed = false;
    while (open > 0) {
        // The time left is worked out again on every pass, so a child that keeps printing can't
        // stretch its limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        // A wait lasts at most one second. When it runs out, both revents are 0 and the loop below
        // skips both streams; a failed poll, for instance one interrupted by a signal, is tried
        // again.
        if (poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP may come without POLLIN, and the read that then returns 0 is what closes the
            // stream. A closed entry holds -1, which poll ignores.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
            char buffer[8192];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Only a kill leaves descriptors open here, since the normal way out of the loop has closed
    // both.
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by SIGSEGV (11) gives 139, which can't be mistaken for the 0 or 3 that the
    // tests expect.
    outcome.exitCode = killed ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return outcome;
}

// "key = value" lines.
std::map<std::string, std::string> ReadIni(const std::string& r_path) {
    std::map<std::string, std::string> values;
    std::istringstream in(testsupport::ReadFile(r_path));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The first equals sign splits the line, so a value may contain more of them: "k = a=b"
        // gives "a=b" for "k". A key that appears twice keeps its last value.
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        // Text made only of blanks becomes empty: the first erase removes everything, and the
        // second starts at npos + 1, which is 0. The carriage return is stripped for files with
        // CRLF line ends.
        auto trim = [](std::string r_text) {
            r_text.erase(0, r_text.find_first_not_of(" \t"));
            r_text.erase(r_text.find_last_not_of(" \t\r") + 1);
            return r_text;
        };
        values[trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
    }
    return values;
}

// Replaces the first occurrence only, and returns the text unchanged if there is none.
std::string Replaced(std::string r_text, const std::string& r_what, const std::string& r_with) {
    const auto at = r_text.find(r_what);
    if (at != std::string::npos) r_text.replace(at, r_what.size(), r_with);
    return r_text;
}

class MainJob : public ::testing::Test {
protected:
    MainJob() {
        // The tests edit bundles and code, so they work on a copy and leave the demo's own
        // directory as it is.
        fs::copy(GAMEHOST_DEMO_DIR, m_game.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    Outcome Publish() { return Publish(m_nginx.port()); }
    Outcome Publish(int r_port) {
        Outcome outcome =
            RunProgram({GAMEHOST_PUBLISH_BIN, "--game=" + m_game.path(), "--out=" + m_run / "content",
                        "--keys=" + m_game / "keys.ini", "--server_url=http://127.0.0.1:" + std::to_string(r_port)});
        m_printed += outcome.out + outcome.err;
        return outcome;
    }
    // The data paths lie under m_run, so a later Boot in the same test finds what an earlier one
    // stored. The extra arguments follow the fixed ones.
    Outcome Boot(const std::vector<std::string>& r_extra = {}) {
        std::vector<std::string> argv = {GAMEHOST_BIN,
                                         "--boot=true",
                                         "--frames=0",
                                         "--settings=" + m_game / "keys.ini",
                                         "--persistent_data_path=" + m_run / "data/persistent",
                                         "--data_path=" + m_run / "data/data",
                                         "--resources_path=" + m_run / "content/resources",
                                         "--streaming_assets_path=" + m_run / "content/packaged",
                                         "--build_values=" + m_run / "content/build_values.ini"};
        argv.insert(argv.end(), r_extra.begin(), r_extra.end());
        Outcome outcome = RunProgram(argv);
        m_printed += outcome.out + outcome.err;
        return outcome;
    }
    // The bundle sizes of the published list.
    std::map<std::string, std::uint64_t> Sizes() const {
        // The name ends at the first comma and the size starts after the last, whatever lies
        // between: "a,b,12" gives 12 for "a".
        std::map<std::string, std::uint64_t> sizes;
        std::istringstream in(testsupport::ReadFile(m_run / "content/server/ab/demo/7/f1/Android/main.md5"));
        for (std::string line; std::getline(in, line);) {
            const auto first = line.find(','), last = line.rfind(',');
            sizes[line.substr(0, first)] = std::stoull(line.substr(last + 1));
        }
        return sizes;
    }
    // The counts of the one summary line on standard output.
    static std::pair<int, std::uint64_t> Summary(const Outcome& r_outcome) {
        // regex_match must cover the whole output, so one extra line on standard output is a
        // failure too. The milliseconds are matched but not captured, which makes the groups
        // bundles and bytes.
        static const std::regex line(
            R"(^gamehost: booted to the game's entry in \d+ ms \((\d+) bundles, (\d+) bytes downloaded\)\n$)");
        std::smatch match;
        if (!std::regex_match(r_outcome.out, match, line)) {
            ADD_FAILURE() << "standard output is not the one summary line:\n" << r_outcome.out << "\n" << r_outcome.err;
            // ADD_FAILURE doesn't stop the test, so the result is a pair that no expected count
            // can equal.
            return {-1, 0};
        }
        return {std::stoi(match[1]), std::stoull(match[2])};
    }
    static bool Says(const Outcome& r_outcome, const std::string& r_text) {
        return r_outcome.err.find(r_text) != std::string::npos;
    }

    testsupport::TempDir m_game{"gamehost-demo-game"};
    testsupport::TempDir m_run{"gamehost-demo-run"};
    // Declared after m_run because its root is built from that path. Destruction runs in reverse,
    // so the server goes before the directory it serves.
    testsupport::NginxServer m_nginx{m_run / "content/server"};
    std::string m_printed;
};

TEST_F(MainJob, TheDemoBootsPlaysAndQuitsThenStaysCurrentAndARepublishedChangeDownloadsOnlyItself) {
    ASSERT_EQ(Publish().exitCode, 0) << m_printed;

    // First run, from a fresh data root: every bundle the package does not carry is downloaded.
    Outcome first = Boot();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Taken from the list just published, so the byte counts follow the demo's content. A name
    // missing from the list would count as 0 and make the sum differ.
    auto sizes = Sizes();
    EXPECT_EQ(Summary(first), std::make_pair(3, sizes["Android"] + sizes["other/common_ab"] + sizes["ui/main_ab"]))
        << "data/levels_ab comes with the package";
    EXPECT_TRUE(Says(first, "demo: the host handed over to GAME.Main.Start (build 1)")) << first.err;
    EXPECT_TRUE(Says(first, "demo: text asset UI/Main/welcome.txt says \"Hello from the UI/Main bundle.\""));
    EXPECT_TRUE(Says(first, "demo: object template Banner placed as scene object \"Banner\""));
    EXPECT_TRUE(Says(first, "demo: config motd = \"Welcome back, commander.\""));
    EXPECT_TRUE(Says(first, "/api/status.json answered {\"status\": \"open\", \"players\": 42}"));
    EXPECT_TRUE(Says(first, "demo: a scheduler delay of 0.25 s has passed"));
    EXPECT_TRUE(Says(first, "demo: 3 heartbeats in")) << first.err;
    EXPECT_TRUE(Says(first, "gamehost: stopped"));

    // Second run: everything is current.
    Outcome second = Boot();
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Summary(second), std::make_pair(0, std::uint64_t{0}));
    EXPECT_TRUE(Says(second, "demo: 3 heartbeats in"));

    // One changed bundle and a changed assembly: exactly those two download, and the new code runs.
    testsupport::WriteFile(m_game / "bundles/UI/Main/welcome.txt", "Hello again, changed.\n");
    const std::string code = m_game / "code/Demo.cs";
    testsupport::WriteFile(code, Replaced(testsupport::ReadFile(code), "\"build 1\"", "\"build 2\""));
    const Outcome republished = Publish();
    ASSERT_EQ(republished.exitCode, 0) << republished.err;
    EXPECT_NE(republished.out.find("ui/main_ab"), std::string::npos);
    Outcome third = Boot();
    ASSERT_EQ(third.exitCode, 0) << third.err;
    // Republishing rewrote the list, so the sizes are read again before the sum is formed.
    sizes = Sizes();
    EXPECT_EQ(Summary(third), std::make_pair(2, sizes["other/common_ab"] + sizes["ui/main_ab"]));
    EXPECT_TRUE(Says(third, "(build 2)")) << third.err;
    EXPECT_TRUE(Says(third, "says \"Hello again, changed.\"")) << third.err;

    // Nothing printed shows a key, or the build values' blobs.
    std::vector<std::string> secrets;
    for (const auto& [key, value] : ReadIni(m_game / "keys.ini"))
        if (key != "assembly_mask") secrets.push_back(value);
    // Values of eight characters or fewer are left out, since a short one can turn up in ordinary
    // output by chance.
    for (const auto& [key, value] : ReadIni(m_run / "content/build_values.ini"))
        if (value.size() > 8) secrets.push_back(value);
    // Without this check, an unreadable or empty settings file would leave the loop below nothing
    // to look for, and it would pass.
    ASSERT_GE(secrets.size(), 5u);
    for (const std::string& secret : secrets)
        EXPECT_EQ(m_printed.find(secret), std::string::npos) << "printed a secret";
}

TEST_F(MainJob, AgainstAServerThatIsDownAnUnattendedRunEndsWithTheDialogsLineAndItsExitCode) {
    // The fixture's nginx is running, but the content is published for another port on which
    // nothing listens.
    ASSERT_EQ(Publish(testsupport::FreeLoopbackPort()).exitCode, 0) << m_printed;
    const Outcome down = Boot({"--unattended=exit"});
    EXPECT_EQ(down.exitCode, 3) << down.err;
    EXPECT_NE(down.err.find("(e1)"), std::string::npos) << "the seed could not be fetched:\n" << down.err;
    EXPECT_EQ(down.out.find("booted to the game's entry"), std::string::npos) << down.out;
}

}  // namespace
