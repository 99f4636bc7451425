#pragma once

namespace GAME {

// The start-up hook for the log; this host's log needs no set-up.
class LogWriter {
public:
    LogWriter() = delete;
    static void OnInitialize() {}
};

}  // namespace GAME
