#include "platform/log/Log.h"

#include <atomic>
#include <cstdio>

namespace platform::log {
namespace {

class StderrSink final : public Sink {
public:
    void Write(Level r_level, std::string_view r_text) override {
        if (static_cast<int>(r_level) < m_minimum.load(std::memory_order_relaxed)) return;
        // One fwrite per line under the lock, so lines from several threads never interleave.
        std::string line;
        line.reserve(r_text.size() + 10);
        line += LevelName(r_level);
        line += ' ';
        line += r_text;
        line += '\n';
        std::scoped_lock lock(m_mutex);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    std::atomic<int> m_minimum{0};

private:
    std::mutex m_mutex;
};

StderrSink& DefaultSink() {
    static StderrSink* sink = new StderrSink();  // never destroyed: threads may log during exit
    return *sink;
}

std::atomic<Sink*> g_sink{nullptr};

}  // namespace

const char* LevelName(Level r_level) {
    switch (r_level) {
        case Level::Info:
            return "I";
        case Level::Warning:
            return "W";
        case Level::Error:
            return "E";
    }
    return "?";
}

void Write(Level r_level, std::string_view r_text) {
    Sink* sink = g_sink.load(std::memory_order_acquire);
    if (sink == nullptr) sink = &DefaultSink();
    sink->Write(r_level, r_text);
}

Sink* SetSink(Sink* r_sink) {
    Sink* previous = g_sink.exchange(r_sink, std::memory_order_acq_rel);
    return previous;
}

void SetMinimumLevel(Level r_level) {
    DefaultSink().m_minimum.store(static_cast<int>(r_level), std::memory_order_relaxed);
}

CaptureSink::CaptureSink() : m_previous(SetSink(this)) {}

CaptureSink::~CaptureSink() { SetSink(m_previous); }

void CaptureSink::Write(Level r_level, std::string_view r_text) {
    std::scoped_lock lock(m_mutex);
    m_lines.push_back(Line{r_level, std::string(r_text)});
}

std::vector<CaptureSink::Line> CaptureSink::Lines() const {
    std::scoped_lock lock(m_mutex);
    return m_lines;
}

std::vector<std::string> CaptureSink::Texts(Level r_level) const {
    std::scoped_lock lock(m_mutex);
    std::vector<std::string> texts;
    for (const auto& line : m_lines)
        if (line.level == r_level) texts.push_back(line.text);
    return texts;
}

bool CaptureSink::Contains(std::string_view r_fragment) const {
    std::scoped_lock lock(m_mutex);
    for (const auto& line : m_lines)
        if (line.text.find(r_fragment) != std::string::npos) return true;
    return false;
}

void CaptureSink::Clear() {
    std::scoped_lock lock(m_mutex);
    m_lines.clear();
}

}  // namespace platform::log
