#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "listeners/IPushNotificationListener.h"

namespace GAME {

namespace NOTIFICATION {

// Push and local notifications of one platform, in their fixed slot order.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual void OnInitialize() = 0;
    // The payload of a message the plug-in holds for the listener; none when it holds none.
    virtual std::optional<std::string> GetData() = 0;
    virtual PushMessageType GetMessageType() = 0;
    virtual bool NotificationDelay(std::int32_t r_id, const std::string& r_title, const std::string& r_content,
                                   float r_delay, const std::string& r_params) = 0;
    virtual void StopNotificationDelay(std::int32_t r_id) = 0;
    virtual bool ContainsNotificationDelay(std::int32_t r_id) = 0;
    virtual bool ContainsPermission() = 0;
    virtual void OpenSettings() = 0;
};

}  // namespace NOTIFICATION
}  // namespace GAME
