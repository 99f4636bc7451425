#include "app/DialogAnswer.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace app {

DialogAnswer::Policy DialogAnswer::Parse(std::string_view r_setting, bool r_inputIsTerminal) {
    if (r_setting.empty()) {
        if (r_inputIsTerminal) return {};
        return {.kind = Policy::Kind::Retry, .seconds = kDefaultRetrySeconds, .defaulted = true};
    }
    if (r_setting == "exit") return {.kind = Policy::Kind::Exit};
    constexpr std::string_view kRetry = "retry:";
    if (r_setting.starts_with(kRetry)) {
        const std::string_view number = r_setting.substr(kRetry.size());
        double seconds = -1;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds);
        if (error == std::errc() && end == number.data() + number.size() && std::isfinite(seconds) && seconds >= 0)
            return {.kind = Policy::Kind::Retry, .seconds = seconds};
    }
    throw std::invalid_argument("the setting unattended is \"" + std::string(r_setting) +
                                "\"; it takes retry:<seconds> or exit");
}

DialogAnswer::DialogAnswer(Policy r_policy, int r_inputFd) : m_policy(r_policy), m_inputFd(r_inputFd) {}

bool DialogAnswer::EnterPressed() {
    if (m_inputFd < 0) return false;
    bool entered = false;
    char buffer[256];
    while (true) {
        pollfd ready{.fd = m_inputFd, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, 0) <= 0 || (ready.revents & (POLLIN | POLLHUP)) == 0) break;
        const ssize_t got = ::read(m_inputFd, buffer, sizeof buffer);
        if (got <= 0) {
            m_inputFd = -1;  // closed: no one will press Enter
            break;
        }
        for (ssize_t i = 0; i < got; ++i) entered = entered || buffer[i] == '\n' || buffer[i] == '\r';
    }
    return entered;
}

DialogAnswer::Action DialogAnswer::Decide(const std::string& r_dialog, double r_seconds) {
    const bool entered = EnterPressed();  // typed while no dialog shows: dropped
    if (r_dialog.empty()) {
        m_shown.clear();
        return Action::None;
    }
    if (r_dialog != m_shown) {
        m_shown = r_dialog;
        m_since = r_seconds;
    }
    switch (m_policy.kind) {
        case Policy::Kind::Exit:
            return Action::Exit;
        case Policy::Kind::Retry:
            if (r_seconds - m_since >= m_policy.seconds) {
                m_shown.clear();  // the same dialog shown again counts anew
                return Action::Press;
            }
            break;
        case Policy::Kind::Enter:
            break;
    }
    if (entered && m_inputFd >= 0) {
        m_shown.clear();
        return Action::Press;
    }
    return Action::None;
}

std::string DialogAnswer::Prompt(const std::string& r_button, double r_seconds) const {
    switch (m_policy.kind) {
        case Policy::Kind::Exit:
            return "unattended=exit: ending";
        case Policy::Kind::Retry: {
            const double left = std::max(0.0, m_policy.seconds - (r_seconds - m_since));
            return "pressing [" + r_button + "] in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        }
        case Policy::Kind::Enter:
            break;
    }
    return "press Enter to " + r_button;
}

}  // namespace app
