// The log's sink switch: a sink that is replaced is no longer written to once SetSink returns, so
// a capture may be destroyed while other threads go on logging.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/log/Log.h"

namespace {

using platform::log::Level;

// Holds the first line written to it until released.
class HoldingSink final : public platform::log::Sink {
public:
    void Write(Level, std::string_view r_text) override {
        std::unique_lock lock(m_mutex);
        m_inside = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released; });
        m_lines += std::string(r_text) + ";";
        m_inside = false;
    }
    void WaitUntilInside() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_inside; });
    }
    void Release() {
        std::scoped_lock lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    std::string Lines() {
        std::scoped_lock lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_inside = false;
    bool m_released = false;
    std::string m_lines;
};

TEST(LogTest, ASinkIsReplacedOnlyOnceTheLinesBeingWrittenToItAreDone) {
    platform::log::CaptureSink after;  // where the log goes once the holding sink is out
    HoldingSink holding;
    platform::log::Sink* outer = platform::log::SetSink(&holding);
    std::thread writer([] { platform::log::Info("from the I/O thread"); });
    holding.WaitUntilInside();

    std::atomic<bool> replaced{false};
    std::thread replacer([&] {
        platform::log::SetSink(outer);
        replaced = true;
    });
    // What must not happen: the switch returning while the writer still uses the old sink.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(replaced);
    holding.Release();
    replacer.join();
    writer.join();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(holding.Lines(), "from the I/O thread;");

    platform::log::Info("after the switch");
    EXPECT_TRUE(after.Contains("after the switch"));
    EXPECT_EQ(holding.Lines(), "from the I/O thread;");
}

}  // namespace
