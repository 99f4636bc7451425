#pragma once

#include <functional>
#include <string>

#include "core/async/Task.h"

namespace PROGRAM {

// The boot's modal panel with one button: the retry dialog after a failed step and the update
// notice of a client that is too old. Showing a panel while one is up replaces it (its confirm
// action is dropped). The engine layer has no UI, so Confirm() is the press of the button.
// Main thread only.
class RetryDialog {
public:
    // Shows the caption with the button (empty: the panel's own caption) and runs r_onConfirm
    // when it is pressed. Answers that it was shown.
    bool Show(std::string r_caption, std::string r_button, std::function<void()> r_onConfirm);
    // The same panel; the task completes when the button is pressed.
    core::Task<void> ShowAsync(std::string r_caption, std::string r_button);

    // Presses the button of the panel on show: it closes, then its action runs. False when none shows.
    bool Confirm();

    bool showing() const { return m_showing; }
    const std::string& caption() const { return m_caption; }
    const std::string& button() const { return m_button; }  // the text on the button
    int shownCount() const { return m_shownCount; }

    static constexpr std::string_view kDefaultButton = "確定";

private:
    bool m_showing = false;
    std::string m_caption;
    std::string m_button;
    std::function<void()> m_onConfirm;
    int m_shownCount = 0;
};

}  // namespace PROGRAM
