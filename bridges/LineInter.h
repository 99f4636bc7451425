#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridges/Line.h"
#include "core/async/Task.h"

namespace GAME {

// The Android side of Line: "com.corvan.game.Line". A login and an auto-login each replace the
// one of their kind still waiting, which then gets a failure answer. An auto-login is answered by
// the plug-in or by its time-out, whichever comes first; the other finds nothing waiting. The
// channel id comes from the build's stored values and never reaches a log line, nor does the
// access token.
class LineInter {
public:
    static constexpr std::string_view JAVA_CLASS = "com.corvan.game.Line";
    static constexpr std::string_view LISTENER = "com.corvan.game.Line$OnListener";
    static constexpr std::string_view TAR_TIME_OUT = "LineAutoLoginTimeOut";
    static constexpr std::int32_t AUTO_LOGIN_TIME_OUT = -100020;
    // The answer of a request a newer one of its kind replaced.
    static constexpr std::int32_t REPLACED = -1000002;

    LineInter() = delete;

    static core::Task<Line::LoginResult> Login();
    static core::Task<Line::LoginResult> AutoLogin();

    // The listener's calls (the plug-in's thread); r_json none for a Java null.
    static void OnLoginCompleted(const std::optional<std::string>& r_json);
    static void OnAutoLoginCompleted(const std::optional<std::string>& r_json);
    // The time-out's delayed call: hands the timed-out answer to the main thread.
    static void OnAutoLoginTimeOut();

    // The answer text as the log shows it: the access token's value blanked, a text that is no
    // JSON object only by its length, none or an empty text as the empty text.
    static std::string Shown(const std::optional<std::string>& r_json);

    static void Reset();  // a fresh process (tests)
};

}  // namespace GAME
