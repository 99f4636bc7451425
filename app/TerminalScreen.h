#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/log/Log.h"

namespace app {

// What the start screen shows in one frame: the boot's display state as a player would see it.
struct ScreenView {
    bool splash = false;     // the splash plays
    std::string step;        // the step now running ("" before the first and after the boot)
    std::string connecting;  // the connecting text, "" when it shows none
    std::string percent;     // the percentage text, "" when it shows none
    std::uint64_t downloadDone = 0;
    std::uint64_t downloadTotal = 0;  // 0: no bundle download in this pass
    std::string dialog;               // the tips panel's caption, "" when no panel shows
    std::string button;               // the label on its button
    std::string storeAddress;         // where the update notice leads, once it showed
    std::string prompt;               // how the dialog will be answered ("press Enter to 重試")

    bool operator==(const ScreenView&) const = default;
};

// The player's screen on a text stream (standard error). On a terminal the progress is one line
// redrawn in place (step, percentage, and while bundles download their bytes and rate); anywhere
// else it is plain lines, one for each change worth telling (a step, the splash, each tenth of a
// download). A dialog's caption is always printed as a line of its own. As the log's sink it
// prints each log line above the progress line, so the two never mix. Lines from any thread;
// Show from the main thread.
class TerminalScreen final : public platform::log::Sink {
public:
    // r_fd: where to write; r_terminal: a terminal, drawn in place; r_columns: its width (0: asked
    // of the terminal, else 80).
    TerminalScreen(int r_fd, bool r_terminal, int r_columns = 0);
    ~TerminalScreen() override;
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // The frame's view, r_seconds being a steady clock's reading (for the download rate).
    void Show(const ScreenView& r_view, double r_seconds);
    // A line of its own ("gamehost: " is put before it).
    void Line(std::string_view r_text);
    // The sink's part: the log line as the default sink writes it.
    void Write(platform::log::Level r_level, std::string_view r_text) override;
    // Runs r_write (which writes to another stream on the same terminal, standard output) with the
    // progress line cleared, and draws it again after.
    template <class F>
    void Above(F&& r_write) {
        std::scoped_lock lock(m_mutex);
        ClearProgress();
        r_write();
        if (m_terminal) DrawProgress();
    }
    // Leaves the stream on a line of its own (the progress line stays as it was last drawn).
    void Finish();

    // Makes this screen the log's sink until it is destroyed, unless another sink listens already.
    void InstallAsLogSink();

    bool terminal() const { return m_terminal; }

    // The dialog's caption on one line, with its button: "與伺服器失去連接 請檢查網絡並重試 (e1) [重試]".
    static std::string DialogLine(const ScreenView& r_view);
    // 1536 -> "1.5 KiB"; below 1 KiB in bytes.
    static std::string Bytes(double r_bytes);
    // The text cut to at most r_columns terminal columns (East Asian wide letters count two).
    static std::string Fit(std::string_view r_text, int r_columns);

private:
    void WriteLine(std::string_view r_prefix, std::string_view r_text);
    void WriteRaw(std::string_view r_text);  // m_mutex held
    void ClearProgress();                    // m_mutex held
    void DrawProgress();                     // m_mutex held
    void PlainChanges(const ScreenView& r_view, double r_rate);
    std::string ProgressText(const ScreenView& r_view, double r_rate) const;
    double Rate(const ScreenView& r_view, double r_seconds);

    const int m_fd;
    const bool m_terminal;
    int m_columns;
    std::mutex m_mutex;
    std::string m_progress;  // the in-place line as drawn ("" when none)
    bool m_progressShown = false;
    ScreenView m_last;
    bool m_first = true;
    int m_lastTenth = -1;                                    // the last tenth of a download told in plain lines
    std::deque<std::pair<double, std::uint64_t>> m_samples;  // (seconds, bytes) of the last moments
    platform::log::Sink* m_previous = nullptr;
    bool m_installed = false;
};

}  // namespace app
