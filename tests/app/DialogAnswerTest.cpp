// How the boot's dialog is answered: Enter on a terminal (a pseudo-terminal here), or the
// unattended setting, or the default of a run that has no terminal.
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/DialogAnswer.h"

namespace {

using app::DialogAnswer;
using Action = DialogAnswer::Action;
using Kind = DialogAnswer::Policy::Kind;

// A non-empty caption handed to Decide means a dialog is up; the tests below pass an empty one for
// no dialog.
const std::string kDialog = "與伺服器失去連接\n請檢查網絡並重試\n(e1)";

// Waits until the terminal hands on a line (or the time runs out: then nothing is there).
void WaitForLine(int r_fd, int r_milliseconds) {
    // Poll returns as soon as input can be read, so the long limits below cost time only when
    // something fails.
    pollfd ready{.fd = r_fd, .events = POLLIN, .revents = 0};
    ::poll(&ready, 1, r_milliseconds);
}

// An empty setting is settled by the terminal flag: Enter with one, a retry after 5 seconds
// without. Only that second case sets defaulted, which tells a fallback from a retry that was
// asked for.
TEST(DialogAnswerSetting, ReadsRetryAndExitAndNamesTheSettingWhenItIsNeither) {
    struct Case {
        const char* setting;
        bool terminal;
        Kind kind;
        double seconds;
        bool defaulted;
    };
    for (const Case& c : {Case{"", true, Kind::Enter, 0, false}, Case{"", false, Kind::Retry, 5, true},
                          Case{"exit", false, Kind::Exit, 0, false}, Case{"retry:2.5", true, Kind::Retry, 2.5, false},
                          Case{"retry:0", false, Kind::Retry, 0, false}}) {
        const DialogAnswer::Policy policy = DialogAnswer::Parse(c.setting, c.terminal);
        EXPECT_EQ(policy.kind, c.kind) << c.setting;
        // Exact comparison of doubles holds here, since 0, 2.5 and 5 have exact binary forms.
        EXPECT_EQ(policy.seconds, c.seconds) << c.setting;
        EXPECT_EQ(policy.defaulted, c.defaulted) << c.setting;
    }
    // The number must be there, be a real one, not be negative and fill the rest of the text; the
    // words are case-sensitive.
    for (const char* bad : {"retry", "retry:", "retry:-1", "retry:5s", "retry:nan", "quit", "Exit"}) {
        try {
            DialogAnswer::Parse(bad, true);
            // Reached only when Parse accepted the text. The failure is not fatal, so the
            // remaining values are still tried.
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("the setting unattended is \"" + std::string(bad) + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(DialogAnswerUnattended, RetryPressesAfterItsSecondsEachTimeTheDialogShowsAndExitEnds) {
    // The descriptor -1 stands for no terminal. Time is passed in as seconds, so the test needs no
    // sleeping.
    DialogAnswer retry(DialogAnswer::Parse("retry:2", false), -1);
    EXPECT_EQ(retry.Decide("", 0), Action::None);
    // The first sight of the dialog at 10 starts the count, so the press is due at 12 and 11.9 is
    // still too early.
    EXPECT_EQ(retry.Decide(kDialog, 10), Action::None);
    EXPECT_EQ(retry.Prompt("重試", 10.5), "pressing [重試] in 2 s");
    EXPECT_EQ(retry.Decide(kDialog, 11.9), Action::None);
    EXPECT_EQ(retry.Decide(kDialog, 12), Action::Press);
    // The retry failed the same way: the same caption again counts anew.
    EXPECT_EQ(retry.Decide(kDialog, 12.5), Action::None);
    // The press at 12 ended the first count; the call at 12.5 began another, due at 14.5.
    EXPECT_EQ(retry.Decide(kDialog, 14.5), Action::Press);

    DialogAnswer exit(DialogAnswer::Parse("exit", true), -1);
    EXPECT_EQ(exit.Decide("", 0), Action::None);
    // Exit has no delay: the first call that sees a dialog returns it, even at second 0.
    EXPECT_EQ(exit.Decide(kDialog, 0), Action::Exit);
}

TEST(DialogAnswerOnATerminal, EnterPressesTheShownDialogAndWhatWasTypedBeforeItIsDropped) {
    int master = -1;
    int terminal = -1;
    ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    DialogAnswer answer(DialogAnswer::Parse("", true), terminal);
    EXPECT_EQ(answer.Prompt("重試", 0), "press Enter to 重試");

    // Bytes written to the master side arrive at the terminal side as if typed.
    ASSERT_EQ(::write(master, "\n", 1), 1);
    WaitForLine(terminal, 5000);
    // This call has to consume the waiting line; left unread, it would press the dialog of the
    // next call.
    EXPECT_EQ(answer.Decide("", 0), Action::None) << "an Enter with no dialog up";
    EXPECT_EQ(answer.Decide(kDialog, 1), Action::None) << "... is not kept for the next one";
    EXPECT_EQ(answer.Decide(kDialog, 100), Action::None) << "no time-out without the setting";

    // By default a terminal hands over input by whole lines, so this letter stays unreadable and
    // the wait below normally runs out.
    ASSERT_EQ(::write(master, "x", 1), 1);
    WaitForLine(terminal, 100);
    EXPECT_EQ(answer.Decide(kDialog, 101), Action::None) << "a line not yet ended";
    ASSERT_EQ(::write(master, "\n", 1), 1);
    WaitForLine(terminal, 5000);
    // The finished line is "x" and a newline, so text before the Enter does not stop the press.
    EXPECT_EQ(answer.Decide(kDialog, 102), Action::Press);
    ::close(terminal);
    ::close(master);
}

}  // namespace
