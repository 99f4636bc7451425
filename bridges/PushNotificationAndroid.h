#pragma once

#include <memory>

#include <string_view>

#include "bridges/PushNotificationIPlatform.h"

namespace GAME::NOTIFICATION {

// Push and local notifications on Android: one static call of the plug-in class per operation;
// the token and messages come back through a listener handed over by OnInitialize.
class Android final : public IPlatform {
public:
    static constexpr std::string_view CLASS_NAME = "com.corvan.game.PushNotification";
    static constexpr std::string_view LISTENER = "com.corvan.game.PushNotification$OnListener";

    void OnInitialize() override;
    std::optional<std::string> GetData() override;
    PushMessageType GetMessageType() override;
    bool NotificationDelay(std::int32_t r_id, const std::string& r_title, const std::string& r_content, float r_delay,
                           const std::string& r_params) override;
    void StopNotificationDelay(std::int32_t r_id) override;
    bool ContainsNotificationDelay(std::int32_t r_id) override;
    bool ContainsPermission() override;
    void OpenSettings() override;
};

// The push service's implementation class, found through the call table
// ("GAME.NOTIFICATION.PushNotificationInter" / "CreatePlatform").
class PushNotificationInter {
public:
    PushNotificationInter() = delete;
    // A new Android implementation.
    static std::shared_ptr<IPlatform> CreatePlatform();
};

}  // namespace GAME::NOTIFICATION
