// The player's screen on standard error: plain lines through a pipe, one line redrawn in place on a
// terminal (a pseudo-terminal here), log lines printed above it.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TerminalScreen.h"

namespace {

using app::ScreenView;
using app::TerminalScreen;

// Everything written to the read end so far (without waiting for more).
std::string Drain(int r_fd) {
    std::string text;
    char buffer[4096];
    while (true) {
        pollfd ready{.fd = r_fd, .events = POLLIN, .revents = 0};
        // Silence for 50 ms counts as the end, so a writer that pauses longer would have its
        // output cut short.
        if (::poll(&ready, 1, 50) <= 0) break;
        const ssize_t got = ::read(r_fd, buffer, sizeof buffer);
        // A pipe whose write end is closed still polls as ready, but its read gives 0; without
        // this check the loop would never end.
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// The views of a boot that downloads 2 MiB and then fails with e8.
std::vector<ScreenView> ABoot() {
    // Fields not named in an entry keep their defaults, so each view carries only what the boot
    // would show at that moment.
    std::vector<ScreenView> views;
    views.push_back({.splash = true, .connecting = "伺服器連接中."});
    views.push_back({.step = "UNZIP_ASSETSTREAM", .connecting = "伺服器連接中."});
    views.push_back({.step = "DOWNLOAD_SEED", .connecting = "伺服器連接中.."});
    views.push_back({.step = "DOWNLOAD_SEED", .connecting = "伺服器連接中..."});
    // The total is 2 MiB, so these amounts are 0, 23.8, 52.5 and 100 percent of it.
    for (std::uint64_t done : {0ull, 500'000ull, 1'100'000ull, 2'097'152ull})
        views.push_back(
            {.step = "UPDATE_RESOURCE", .percent = "40%", .downloadDone = done, .downloadTotal = 2'097'152});
    views.push_back({.step = "UPDATE_RESOURCE",
                     .percent = "80%",
                     .downloadDone = 2'097'152,
                     .downloadTotal = 2'097'152,
                     .dialog = "與伺服器失去連接\n請檢查網絡並重試\n(e8)",
                     .button = "重試",
                     .prompt = "press Enter to 重試"});
    return views;
}

// Dots that only animate the connecting text and the view's own percent text give no line of their
// own.
TEST(TerminalScreenPlain, EachChangeWorthTellingIsOneLineAndNothingIsDrawnInPlace) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    {
        // The flag false selects plain output. The inner scope destroys the screen before its
        // descriptor is closed.
        TerminalScreen screen(pipeFds[1], false);
        double seconds = 0;
        // The views are one second apart, starting at 1, so the four download views fall on
        // seconds 5 to 8.
        for (const ScreenView& view : ABoot()) screen.Show(view, seconds += 1);
        screen.Write(platform::log::Level::Error, "下载失败 , url = x , ex = refused\n");
        // The update notice: its caption, and where it leads.
        screen.Show({.step = "DOWNLOAD_SEED",
                     .dialog = "檢測到新版本\r\n 請更新",
                     .button = "確定",
                     .storeAddress = "https://store.example/app"},
                    seconds += 1);
    }
    ::close(pipeFds[1]);
    // The write end is closed by now, so reading stops at the end of the pipe.
    const std::string out = Drain(pipeFds[0]);
    ::close(pipeFds[0]);
    // Progress is told in tens: 23.8 percent prints as 20 and 52.5 as 50. The speed is the average
    // since the first download view: 1,100,000 bytes after 2 seconds give 537.1 KiB/s, and 2 MiB
    // after 3 seconds 682.7 KiB/s. The "\r\n " in the update notice shrinks to one space.
    EXPECT_EQ(out,
              "gamehost: splash\n"
              "gamehost: 伺服器連接中\n"
              "gamehost: step UNZIP_ASSETSTREAM\n"
              "gamehost: step DOWNLOAD_SEED\n"
              "gamehost: step UPDATE_RESOURCE\n"
              "gamehost: download 0%  0 B of 2.0 MiB\n"
              "gamehost: download 20%  488.3 KiB of 2.0 MiB at 488.3 KiB/s\n"
              "gamehost: download 50%  1.0 MiB of 2.0 MiB at 537.1 KiB/s\n"
              "gamehost: download 100%  2.0 MiB of 2.0 MiB at 682.7 KiB/s\n"
              "gamehost: 與伺服器失去連接 請檢查網絡並重試 (e8) [重試]\n"
              "E 下载失败 , url = x , ex = refused\n"
              "gamehost: step DOWNLOAD_SEED\n"
              "gamehost: 檢測到新版本 請更新 [確定]\n"
              "gamehost: a newer client is needed: https://store.example/app\n");
}

TEST(TerminalScreenOnATerminal, OneLineIsRedrawnInPlaceAndLogLinesGoAboveIt) {
    int master = -1;
    int terminal = -1;
    // The width matters: the last view below is cut to fit these 80 columns.
    winsize size{.ws_row = 24, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
    ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, &size), 0);
    termios raw{};
    ::tcgetattr(terminal, &raw);
    // With output processing on, the terminal would normally turn each "\n" into "\r\n" and the
    // exact comparison at the end would fail.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // what is written arrives as written
    ::tcsetattr(terminal, TCSANOW, &raw);
    {
        TerminalScreen screen(terminal, true);
        screen.Show({.step = "UPDATE_RESOURCE", .percent = "12%", .downloadDone = 0, .downloadTotal = 4 << 20}, 1);
        screen.Show({.step = "UPDATE_RESOURCE", .percent = "12%", .downloadDone = 0, .downloadTotal = 4 << 20}, 1.5);
        // One MiB more than at second 1, one second later, gives the expected 1.0 MiB/s.
        screen.Show({.step = "UPDATE_RESOURCE", .percent = "30%", .downloadDone = 1 << 20, .downloadTotal = 4 << 20},
                    2);
        // This text has no newline, and the screen is expected to add one; otherwise the redrawn
        // progress would overwrite the log line.
        screen.Write(platform::log::Level::Info, "a log line");
        // Another stream on the same terminal (the summary on standard output).
        screen.Above([&] { ASSERT_EQ(::write(terminal, "summary\n", 8), 8); });
        // The dialog goes above as a lasting line, the progress is drawn again under it, and then
        // the prompt takes the place of the progress.
        screen.Show({.step = "UPDATE_RESOURCE",
                     .percent = "30%",
                     .dialog = "與伺服器失去連接\n請檢查網絡並重試\n(e8)",
                     .button = "重試",
                     .prompt = "press Enter to 重試"},
                    3);
        // Wider than the terminal: cut to its 80 columns (less one), two for each wide letter.
        screen.Show({.step = "DOWNLOAD_SEED", .connecting = std::string(50, '.') + "伺服器連接中伺服器連接中"}, 4);
    }
    // The terminal side is still open here, so Drain ends on its 50 ms of silence and not on a
    // closed end.
    const std::string out = Drain(master);
    ::close(terminal);
    ::close(master);
    // The return goes to the first column and the escape sequence erases to the end of the line,
    // so a shorter text leaves nothing of a longer one behind.
    const std::string first = "\rgamehost: UPDATE_RESOURCE  12%  0 B / 4.0 MiB\x1b[K";
    const std::string second = "\rgamehost: UPDATE_RESOURCE  30%  1.0 MiB / 4.0 MiB  1.0 MiB/s\x1b[K";
    // The last view has 25 columns of prefix and 50 dots, which leaves 4 of the 79 usable ones:
    // two wide letters. The closing newline leaves the cursor on a fresh line.
    const std::string expected =
        first +                                            // an unchanged view draws nothing more
        second + "\r\x1b[K" + "I a log line\n" + second +  // the log line above, the progress again
        "\r\x1b[K" + "summary\n" + second + "\r\x1b[K" + "gamehost: 與伺服器失去連接 請檢查網絡並重試 (e8) [重試]\n" +
        second + "\rgamehost: press Enter to 重試\x1b[K" + "\rgamehost: DOWNLOAD_SEED  " + std::string(50, '.') +
        "伺服\x1b[K" + "\n";
    EXPECT_EQ(out, expected);
}

TEST(TerminalScreenText, FitCountsWideLettersTwiceAndNeverCutsALetter) {
    struct Case {
        std::string text;
        int columns;
        std::string fits;
    };
    // Three wide letters need 6 columns, so 5 hold two and one column stays empty. The letter é
    // takes two bytes but one column, which shows that neither bytes nor letters are what is
    // counted.
    for (const Case& c : {Case{"abcdef", 4, "abcd"}, Case{"伺服器", 5, "伺服"}, Case{"a伺服", 2, "a"},
                          Case{"ok", 10, "ok"}, Case{"é中", 2, "é"}})
        EXPECT_EQ(TerminalScreen::Fit(c.text, c.columns), c.fits) << c.text;
    EXPECT_EQ(TerminalScreen::Bytes(1023), "1023 B");
    // Units change at 1024: 1023 stays in whole bytes, while 1536 / 1024 is 1.5.
    EXPECT_EQ(TerminalScreen::Bytes(1536), "1.5 KiB");
    // This amount, 3,758,096,384 bytes, is beyond a signed 32-bit integer.
    EXPECT_EQ(TerminalScreen::Bytes(3.5 * 1024 * 1024 * 1024), "3.5 GiB");
}

}  // namespace
