#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

enum class Level { Info, Warning, Error };

// Where log lines go. The default sink writes each line to standard error, prefixed with its
// level; tests install a capturing sink. Write may be called from any thread at once.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void Write(Level r_level, std::string_view r_text) = 0;
};

// Writes one line to the platform log, as it stands (no time stamp is added here).
void Write(Level r_level, std::string_view r_text);
inline void Info(std::string_view r_text) { Write(Level::Info, r_text); }
inline void Warning(std::string_view r_text) { Write(Level::Warning, r_text); }
inline void Error(std::string_view r_text) { Write(Level::Error, r_text); }

// Installs a sink (or the default one for nullptr) and returns the previous one, once no line is
// being written to that one any more. The caller keeps the sink alive while it is installed. Not
// to be called from a sink's Write.
Sink* SetSink(Sink* r_sink);

// Lines of the default sink below this level are dropped (for quiet benchmarks).
void SetMinimumLevel(Level r_level);

const char* LevelName(Level r_level);

// Collects every line while it lives; restores the previous sink when destroyed.
class CaptureSink final : public Sink {
public:
    struct Line {
        Level level;
        std::string text;
    };
    CaptureSink();
    ~CaptureSink() override;
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    void Write(Level r_level, std::string_view r_text) override;
    std::vector<Line> Lines() const;
    std::vector<std::string> Texts(Level r_level) const;
    bool Contains(std::string_view r_fragment) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    Sink* m_previous;
};

}  // namespace platform::log
