#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "listeners/IPushNotificationListener.h"
#include "platform/clr/Domain.h"
#include "scripthost/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the push listener interface, GAME.PushNotification.IListener. Its
// instance objects forward both members to the interpreted methods found once by the interface
// search; a missing method or a failing call is logged as one error line and gives no result
// (OnMessageReceive then answers false). Called from the plug-in's threads and the main thread
// alike: every call builds its own arguments and nothing is locked.
class IPushNotificationListenerAdapter final : public AdaptorBindingOf<IPushNotificationListenerAdapter> {
public:
    class Adaptor : public AdaptorObject, public GAME::IPushNotificationListener {
    public:
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);

        void OnTokenRefresh(const std::optional<std::string>& r_token, std::int32_t r_error,
                            const std::string& r_exception) override;
        bool OnMessageReceive(GAME::PushMessageType r_message_type, const std::string& r_message) override;

    private:
        platform::clr::MethodHandle m_methodOnTokenRefresh;
        platform::clr::MethodHandle m_methodOnMessageReceive;
    };

    static std::string Name() { return "IL.IPushNotificationListenerAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("GAME.PushNotification+IListener"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
