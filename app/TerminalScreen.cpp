#include "app/TerminalScreen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace app {
namespace {

constexpr std::string_view kPrefix = "gamehost: ";
constexpr double kRateWindow = 3.0;  // seconds the download rate is measured over

// One code point from the UTF-8 text at r_at (advanced past it); a broken byte counts alone.
char32_t NextCodePoint(std::string_view r_text, std::size_t& r_at) {
    const auto lead = static_cast<unsigned char>(r_text[r_at]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    if (r_at + length > r_text.size()) {
        ++r_at;
        return lead;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(r_text[r_at + i]) & 0x3F);
    r_at += length;
    return code;
}

// Terminal columns of a code point: the wide East Asian ranges take two.
int Columns(char32_t r_code) {
    if (r_code >= 0x1100 &&
        (r_code <= 0x115F || (r_code >= 0x2E80 && r_code <= 0xA4CF) || (r_code >= 0xAC00 && r_code <= 0xD7A3) ||
         (r_code >= 0xF900 && r_code <= 0xFAFF) || (r_code >= 0xFE30 && r_code <= 0xFE4F) ||
         (r_code >= 0xFF00 && r_code <= 0xFF60) || (r_code >= 0xFFE0 && r_code <= 0xFFE6) ||
         (r_code >= 0x1F300 && r_code <= 0x1FAFF) || (r_code >= 0x20000 && r_code <= 0x3FFFD)))
        return 2;
    return 1;
}

int TerminalColumns(int r_fd) {
    winsize size{};
    if (::ioctl(r_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// The connecting text without its counting dots.
std::string_view WithoutDots(std::string_view r_text) {
    while (!r_text.empty() && r_text.back() == '.') r_text.remove_suffix(1);
    return r_text;
}

}  // namespace

TerminalScreen::TerminalScreen(int r_fd, bool r_terminal, int r_columns)
    : m_fd(r_fd),
      m_terminal(r_terminal),
      m_columns(r_columns > 0 ? r_columns
                : r_terminal  ? TerminalColumns(r_fd)
                              : 80) {}

TerminalScreen::~TerminalScreen() {
    if (m_installed) platform::log::SetSink(m_previous);
    Finish();
}

void TerminalScreen::InstallAsLogSink() {
    if (m_installed) return;
    m_previous = platform::log::SetSink(this);
    if (m_previous != nullptr) {
        // Someone listens to the log already (a test): it keeps it.
        platform::log::SetSink(m_previous);
        return;
    }
    m_installed = true;
}

void TerminalScreen::WriteRaw(std::string_view r_text) {
    while (!r_text.empty()) {
        const ssize_t written = ::write(m_fd, r_text.data(), r_text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // a closed stream: nothing more to tell
        r_text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TerminalScreen::ClearProgress() {
    if (!m_progressShown) return;
    WriteRaw("\r\x1b[K");
    m_progressShown = false;
}

void TerminalScreen::DrawProgress() {
    if (m_progress.empty()) return;
    WriteRaw("\r" + Fit(m_progress, m_columns - 1) + "\x1b[K");
    m_progressShown = true;
}

void TerminalScreen::Line(std::string_view r_text) { WriteLine(kPrefix, r_text); }

void TerminalScreen::Write(platform::log::Level r_level, std::string_view r_text) {
    // A report that ends in a line break (a message with no stack after it) ends where it ends.
    while (!r_text.empty() && r_text.back() == '\n') r_text.remove_suffix(1);
    WriteLine(std::string(platform::log::LevelName(r_level)) + ' ', r_text);
}

void TerminalScreen::WriteLine(std::string_view r_prefix, std::string_view r_text) {
    std::string line(r_prefix);
    line += r_text;
    line += '\n';
    std::scoped_lock lock(m_mutex);
    ClearProgress();
    WriteRaw(line);
    if (m_terminal) DrawProgress();
}

void TerminalScreen::Finish() {
    std::scoped_lock lock(m_mutex);
    if (m_progressShown) WriteRaw("\n");
    m_progressShown = false;
    m_progress.clear();
}

std::string TerminalScreen::DialogLine(const ScreenView& r_view) {
    std::string line;
    bool space = false;
    for (char c : r_view.dialog) {
        if (c == '\n' || c == '\r' || c == ' ') {
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += c;
    }
    if (!r_view.button.empty()) line += " [" + r_view.button + "]";
    return line;
}

std::string TerminalScreen::Bytes(double r_bytes) {
    static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
    if (r_bytes < 1024) return std::to_string(static_cast<std::uint64_t>(r_bytes)) + " B";
    int unit = -1;
    while (r_bytes >= 1024 && unit < 3) {
        r_bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", r_bytes, kUnits[unit]);
    return text;
}

std::string TerminalScreen::Fit(std::string_view r_text, int r_columns) {
    std::size_t at = 0;
    int used = 0;
    while (at < r_text.size()) {
        std::size_t next = at;
        const int width = Columns(NextCodePoint(r_text, next));
        if (used + width > r_columns) break;
        used += width;
        at = next;
    }
    return std::string(r_text.substr(0, at));
}

double TerminalScreen::Rate(const ScreenView& r_view, double r_seconds) {
    if (r_view.downloadTotal == 0) {
        m_samples.clear();
        return 0;
    }
    if (!m_samples.empty() && r_view.downloadDone < m_samples.back().second) m_samples.clear();  // a new pass
    m_samples.emplace_back(r_seconds, r_view.downloadDone);
    while (m_samples.size() > 2 && r_seconds - m_samples.front().first > kRateWindow) m_samples.pop_front();
    const double span = m_samples.back().first - m_samples.front().first;
    if (span <= 0) return 0;
    return static_cast<double>(m_samples.back().second - m_samples.front().second) / span;
}

std::string TerminalScreen::ProgressText(const ScreenView& r_view, double r_rate) const {
    std::string text(kPrefix);
    if (!r_view.dialog.empty()) return text + (r_view.prompt.empty() ? DialogLine(r_view) : r_view.prompt);
    if (r_view.splash) return text + "splash";
    if (r_view.step.empty()) return {};
    text += r_view.step;
    if (!r_view.percent.empty()) text += "  " + r_view.percent;
    if (r_view.downloadTotal > 0 && r_view.step == "UPDATE_RESOURCE") {
        text += "  " + Bytes(static_cast<double>(r_view.downloadDone)) + " / " +
                Bytes(static_cast<double>(r_view.downloadTotal));
        if (r_rate > 0) text += "  " + Bytes(r_rate) + "/s";
    }
    if (!r_view.connecting.empty()) text += "  " + r_view.connecting;
    return text;
}

void TerminalScreen::PlainChanges(const ScreenView& r_view, double r_rate) {
    if (r_view.splash && (m_first || !m_last.splash)) Line("splash");
    if (!r_view.step.empty() && r_view.step != m_last.step) Line("step " + r_view.step);
    if (!r_view.connecting.empty() && m_last.connecting.empty()) Line(WithoutDots(r_view.connecting));
    if (r_view.downloadTotal > 0 && r_view.step == "UPDATE_RESOURCE") {
        const int tenth =
            static_cast<int>(10 * static_cast<double>(r_view.downloadDone) / static_cast<double>(r_view.downloadTotal));
        if (tenth != m_lastTenth) {
            m_lastTenth = tenth;
            std::string line = "download " + std::to_string(tenth * 10) + "%  " +
                               Bytes(static_cast<double>(r_view.downloadDone)) + " of " +
                               Bytes(static_cast<double>(r_view.downloadTotal));
            if (r_rate > 0) line += " at " + Bytes(r_rate) + "/s";
            Line(line);
        }
    } else {
        m_lastTenth = -1;
    }
}

void TerminalScreen::Show(const ScreenView& r_view, double r_seconds) {
    const double rate = Rate(r_view, r_seconds);
    if (!m_terminal) PlainChanges(r_view, rate);
    // A dialog's caption and the store address are told once each, on both kinds of stream.
    if (!r_view.dialog.empty() && (r_view.dialog != m_last.dialog || r_view.button != m_last.button))
        Line(DialogLine(r_view));
    if (!r_view.storeAddress.empty() && r_view.storeAddress != m_last.storeAddress)
        Line("a newer client is needed: " + r_view.storeAddress);
    if (m_terminal) {
        std::string text = ProgressText(r_view, rate);
        std::scoped_lock lock(m_mutex);
        if (text != m_progress) {
            m_progress = std::move(text);
            if (m_progress.empty())
                ClearProgress();
            else
                DrawProgress();
        }
    }
    m_last = r_view;
    m_first = false;
}

}  // namespace app
