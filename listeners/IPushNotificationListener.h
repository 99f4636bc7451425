#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace GAME {

// The app's state when a push message arrived, as the plug-in reports it (taken unchecked;
// GAME.PushNotification.MessageType on the managed side).
enum class PushMessageType : std::int32_t { AWAKE = 0, BACKGROUND = 1, INACTIVE = 2 };

// The game's receiver of the push token and of push messages: PushNotification::IListener
// (GAME.PushNotification.IListener on the managed side). Called on the plug-in's callback threads
// and on the main thread, so an implementation must not keep per-call state of its own.
class IPushNotificationListener {
public:
    virtual ~IPushNotificationListener() = default;

    // r_error non-zero: no token (none), r_exception says why.
    virtual void OnTokenRefresh(const std::optional<std::string>& r_token, std::int32_t r_error,
                                const std::string& r_exception) = 0;
    // The answer goes back to the plug-in.
    virtual bool OnMessageReceive(PushMessageType r_message_type, const std::string& r_message) = 0;
};

}  // namespace GAME
