#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridges/PushNotificationIPlatform.h"
#include "core/json/JsonNode.h"

namespace GAME {

// The push token and messages of the device, relayed to the one listener the game registers, and
// local notifications. The platform object comes once from "GAME.NOTIFICATION.PushNotificationInter"
// / "CreatePlatform" at the first use. Operations run on the main thread; the token and messages
// arrive on the plug-in's thread and reach the listener there (outside the bridge's lock).
class PushNotification {
public:
    using MessageType = PushMessageType;
    static constexpr std::string_view CLASS_NAME = "GAME.NOTIFICATION.PushNotificationInter";
    static constexpr std::int32_t NO_PLATFORM_ERROR = -999;
    static constexpr float MIN_DELAY = 0.1f;

    // One listener type, whoever implements it (an interpreted listener's adaptor among them).
    using IListener = IPushNotificationListener;

    PushNotification() = delete;

    static void OnInitialize();
    // Stores the listener (none clears it) and replays the last token and a held message to it.
    static void SetLintener(std::shared_ptr<IListener> r_lintener);
    static bool NotificationDelay(std::int32_t r_id, const std::string& r_title, const std::string& r_content,
                                  float r_delay, const JsonTree::JsonNode* r_params);
    static void StopNotificationDelay(std::int32_t r_id);
    static bool ContainsNotificationDelay(std::int32_t r_id);
    static bool ContainsPermission();
    static void OpenSettings();

    // The callback path (the plug-in's listener only).
    static void OnToken(const std::optional<std::string>& r_token, std::int32_t r_error,
                        const std::string& r_exception);
    static bool OnReceive(const std::string& r_data, MessageType r_message_type);

    static void Reset();  // a fresh process (tests)

private:
    static std::shared_ptr<NOTIFICATION::IPlatform> Platform();
};

}  // namespace GAME
