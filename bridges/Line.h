#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/async/Task.h"

namespace GAME {

// LINE login: "GAME.LineInter" through the call table. Main thread only; the answers come on the
// plug-in's thread (or, for an auto-login that times out, on the main thread).
class Line {
public:
    static constexpr std::string_view CLASS_NAME = "GAME.LineInter";
    static constexpr std::int32_t METHOD_NO_FOUND = -1000001;

    struct LoginResult {
        std::int32_t errorCode = 0;
        std::string errorMessage;
        std::string accessToken;
        std::string userID;
        std::string displayName;
        std::string pictureUrl;
        std::string statusMessage;

        LoginResult() = default;
        LoginResult(std::int32_t r_code, std::string r_message)
            : errorCode(r_code), errorMessage(std::move(r_message)) {}
        // From the plug-in's JSON text; a text that does not parse gives the parse failure
        // (-1003 and its message) and an error line.
        static LoginResult FromJson(std::string_view r_json);

        // The access token is a credential: the text form leaves its value empty.
        std::string ToString() const;
    };
    static constexpr std::int32_t JSON_PARSE = -1003;

    Line() = delete;

    static core::Task<LoginResult> Login();
    static core::Task<LoginResult> AutoLogin();

    // Seconds an auto-login may take before it completes as timed out; 0, less or not a number:
    // no time-out. Read by each AutoLogin.
    static float autoLoginTimeOut();
    static void SetAutoLoginTimeOut(float r_seconds);
};

}  // namespace GAME
