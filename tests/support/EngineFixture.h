#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Player.h"
#include "platform/log/Log.h"

namespace testsupport {

// A fresh engine player per test, with the log captured. Tearing it down destroys every scene
// object (running the release hooks of every persistent object and singleton) and retires the
// released singletons, so no test sees another's services.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // One frame of 1/60 s (or the given time).
    void Frame(float r_seconds = 1.0f / 60.0f) { m_player->RunFrame(r_seconds); }
    void Frames(int r_count, float r_seconds = 1.0f / 60.0f) {
        for (int i = 0; i < r_count; ++i) Frame(r_seconds);
    }
    // Ends the player now (as at process exit); the destructor then does nothing more.
    void ShutDownPlayer();

    platform::engine::Player& player() { return *m_player; }
    platform::log::CaptureSink& log() { return m_log; }

private:
    platform::log::CaptureSink m_log;
    std::unique_ptr<platform::engine::Player> m_player;
};

}  // namespace testsupport
