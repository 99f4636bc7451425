#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace app {

// The player process: reads the run's settings, makes the engine player, brings up the host's
// persistent services in start-up order, paces frames in real time and shuts down cleanly.
//
// Settings (see platform::device::Settings for where they come from):
//   frames          frames to run before exiting (0 = until stopped); default 180
//   fps             frames per second to pace at (0 = unpaced); default 60
//   boot            true: place the start scene's entry behaviour, which boots the game; default false
class HostApp {
public:
    // Returns the process exit code.
    int Run(const std::vector<std::string>& r_arguments);
    // Asks a running Run() to finish after the current frame (any thread, signal-safe).
    static void RequestStop();

private:
    static std::atomic<bool> s_stop;
};

}  // namespace app
