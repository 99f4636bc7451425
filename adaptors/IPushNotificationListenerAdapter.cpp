/*
 * Passes push events from host code to an interpreted listener. The constructor resolves both
 * methods against the listener interface, and each event then packs its arguments into a local
 * array and runs its handle through Helper::Invoke. Only OnMessageReceive reads the answer.
 */
#include "adaptors/IPushNotificationListenerAdapter.h"

#include "scripthost/Helper.h"

namespace IL {

using platform::clr::Value;

IPushNotificationListenerAdapter::Adaptor::Adaptor(platform::clr::Domain& r_appdomain,
                                                   platform::clr::ManagedRef r_instance)
    : AdaptorObject(r_appdomain, std::move(r_instance)) {
    // Uses m_instance because r_instance has already been moved into the base class.
    const platform::clr::TypeHandle type = r_appdomain.TypeOf(m_instance);
    const platform::clr::TypeHandle listener = r_appdomain.FindType("GAME.PushNotification+IListener");
    m_methodOnTokenRefresh = Helper::FindInterfaceMethod(r_appdomain, type, listener, "OnTokenRefresh", 3);
    m_methodOnMessageReceive = Helper::FindInterfaceMethod(r_appdomain, type, listener, "OnMessageReceive", 2);
}

void IPushNotificationListenerAdapter::Adaptor::OnTokenRefresh(const std::optional<std::string>& r_token,
                                                               std::int32_t r_error, const std::string& r_exception) {
    // A missing token is passed as a default Value rather than as an empty string, so the two
    // cases stay distinct.
    const Value args[] = {r_token ? Value(*r_token) : Value(), Value(r_error), Value(r_exception)};
    Helper::Invoke(m_methodOnTokenRefresh, m_appdomain, Value(m_instance), args);
}

bool IPushNotificationListenerAdapter::Adaptor::OnMessageReceive(GAME::PushMessageType r_message_type,
                                                                 const std::string& r_message) {
    // The kind goes as the enumeration's 32-bit value, which the runtime passes for the
    // MessageType parameter as it is.
    const Value args[] = {Value(static_cast<std::int32_t>(r_message_type)), Value(r_message)};
    const Value answer = Helper::Invoke(m_methodOnMessageReceive, m_appdomain, Value(m_instance), args);
    // TryGet gives a null pointer when the answer holds no bool, so only an actual true counts as
    // received.
    const bool* received = answer.TryGet<bool>();
    return received != nullptr && *received;
}

}  // namespace IL
