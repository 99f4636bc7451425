#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// How a run answers the boot's dialog (the retry dialog, the update notice). On a terminal the
// player presses its button with Enter. The setting `unattended` makes the run answer by itself:
// "retry:<seconds>" presses the button that long after the dialog showed, "exit" ends the run
// (exit code 3). A run without a terminal and without the setting would otherwise wait for ever
// with nobody to answer: it presses the button after kDefaultRetrySeconds, and says so. Main thread.
class DialogAnswer {
public:
    enum class Action { None, Press, Exit };
    struct Policy {
        enum class Kind { Enter, Retry, Exit } kind = Kind::Enter;
        double seconds = 0;      // Retry: how long after the dialog showed
        bool defaulted = false;  // chosen for a run without a terminal and without the setting
    };
    static constexpr double kDefaultRetrySeconds = 5;
    static constexpr int kExitCode = 3;

    // The setting's value; "" is none. Throws std::invalid_argument naming the setting when it is
    // neither "retry:<seconds>" nor "exit".
    static Policy Parse(std::string_view r_setting, bool r_inputIsTerminal);

    // r_inputFd: where Enter comes from (read without blocking), -1 for none.
    DialogAnswer(Policy r_policy, int r_inputFd);

    // Once a frame with the shown dialog's caption ("" when none) and a steady clock's reading.
    Action Decide(const std::string& r_dialog, double r_seconds);
    // How the shown dialog will be answered, for the screen ("press Enter to 重試").
    std::string Prompt(const std::string& r_button, double r_seconds) const;

    const Policy& policy() const { return m_policy; }

private:
    bool EnterPressed();  // drains the input; true when a line ended in it

    Policy m_policy;
    int m_inputFd;
    std::string m_shown;  // the dialog being answered
    double m_since = 0;
};

}  // namespace app
