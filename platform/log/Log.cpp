#include "platform/log/Log.h"

#include <atomic>
#include <cstdio>
#include <shared_mutex>
#include <utility>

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

// Writers hold it shared while they use the sink they found; SetSink holds it alone, so a sink
// it replaced is no longer in use when it returns and its owner may destroy it. Never destroyed:
// threads may log during exit.
std::shared_mutex& SinkLock() {
    static auto* lock = new std::shared_mutex();
    return *lock;
}

Sink* g_sink = nullptr;  // guarded by SinkLock()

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
    std::shared_lock lock(SinkLock());
    Sink* sink = g_sink != nullptr ? g_sink : &DefaultSink();
    sink->Write(r_level, r_text);
}

Sink* SetSink(Sink* r_sink) {
    std::unique_lock lock(SinkLock());
    return std::exchange(g_sink, r_sink);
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
