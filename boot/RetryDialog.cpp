/*
 * Holds a one-button panel as plain state: Show stores the texts and the action, Confirm hides the
 * panel and runs that action, and ShowAsync uses an action that completes a task.
 */
#include "boot/RetryDialog.h"

#include <memory>
#include <utility>

namespace PROGRAM {

bool RetryDialog::Show(std::string r_caption, std::string r_button, std::function<void()> r_onConfirm) {
    m_caption = std::move(r_caption);
    m_button = r_button.empty() ? std::string(kDefaultButton) : std::move(r_button);
    m_onConfirm = std::move(r_onConfirm);
    m_showing = true;
    ++m_shownCount;
    return true;
}

core::Task<void> RetryDialog::ShowAsync(std::string r_caption, std::string r_button) {
    auto source = std::make_shared<core::TaskCompletionSource<void>>();
    Show(std::move(r_caption), std::move(r_button), [source] { source->TrySetResult(); });
    return source->task();
}

bool RetryDialog::Confirm() {
    if (!m_showing) return false;
    m_showing = false;
    // Taken out first: the action may show the panel again.
    auto action = std::move(m_onConfirm);
    // A moved-from std::function has an unspecified state, so it's emptied explicitly.
    m_onConfirm = nullptr;
    if (action) action();
    return true;
}

}  // namespace PROGRAM
