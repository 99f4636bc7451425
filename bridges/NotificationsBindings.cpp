// Call bindings of GAME.PushNotification and GAME.BranchIO. The game's listeners reach the host as
// delegates; the plug-in's reports call them on its own threads, which are attached to the managed
// runtime first. What a listener throws is logged there and never reaches the Java side.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "bridges/BranchIO.h"
#include "bridges/ManagedFailure.h"
#include "bridges/PushNotification.h"
#include "core/util/Exception.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/Runtime.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;
using TokenShape = IL::Action<IL::words::Text, IL::words::Int, IL::words::Text>;
using MessageShape = IL::Func<IL::words::Bool, IL::words::Int, IL::words::Text>;
using InitShape = IL::Action<IL::words::Text>;
using UrlShape = IL::Action<IL::words::Text, IL::words::Text, IL::words::Int>;

// Runs a listener call on whatever thread the report came on.
template <class F>
auto Guarded(const char* r_what, F&& r_call, decltype(r_call()) r_fallback) {
    // r_fallback has the type r_call returns, which therefore cannot be void. Listener methods
    // with nothing to answer return a dummy true and pass false as the fallback, then ignore both.
    platform::clr::Runtime::OnThreadStart();
    try {
        return r_call();
    } catch (...) {
        // The report includes r_what, so the log names the listener method that failed; the caller
        // just receives r_fallback.
        platform::log::Error(std::string(r_what) + " failed: " + core::ExceptionReport(std::current_exception()));
        return r_fallback;
    }
}

// Joins two separate managed delegates into the one listener object PushNotification stores. It
// owns both, so they stay callable as long as someone holds the listener, including a report that
// copied the pointer just before it was replaced.
class ManagedPushListener final : public PushNotification::IListener {
public:
    ManagedPushListener(TokenShape::Callable r_onToken, MessageShape::Callable r_onMessage)
        : m_onToken(std::move(r_onToken)), m_onMessage(std::move(r_onMessage)) {}
    void OnTokenRefresh(const std::optional<std::string>& r_token, std::int32_t r_error,
                        const std::string& r_exception) override {
        Guarded(
            "PushNotification.IListener.OnTokenRefresh",
            [&] {
                // A missing token becomes an empty string, so the managed side cannot tell the two
                // apart and has to look at the error number and text.
                m_onToken(r_token.value_or(std::string()), r_error, r_exception);
                return true;
            },
            false);
    }
    bool OnMessageReceive(PushMessageType r_type, const std::string& r_message) override {
        // The message type crosses as its int32 value. If the delegate throws, the answer is
        // false, the same as PushNotification::OnReceive gives when no listener is set.
        return Guarded(
            "PushNotification.IListener.OnMessageReceive",
            [&] { return static_cast<bool>(m_onMessage(static_cast<std::int32_t>(r_type), r_message)); }, false);
    }

private:
    TokenShape::Callable m_onToken;
    MessageShape::Callable m_onMessage;
};

// The BranchIO counterpart of ManagedPushListener: two delegates held in one object, each called
// through Guarded.
class ManagedBranchListener final : public BranchIO::Listener {
public:
    ManagedBranchListener(InitShape::Callable r_onInit, UrlShape::Callable r_onUrl)
        : m_onInit(std::move(r_onInit)), m_onUrl(std::move(r_onUrl)) {}
    void OnInitFinished(const std::optional<std::string>& r_params) override {
        Guarded(
            "BranchIO.Listener.OnInitFinished",
            [&] {
                // Absent parameters are flattened to an empty string, as with the push token.
                m_onInit(r_params.value_or(std::string()));
                return true;
            },
            false);
    }
    void OnCreateUrlComplete(const std::string& r_url, const std::string& r_error, std::int32_t r_code) override {
        Guarded(
            "BranchIO.Listener.OnCreateUrlComplete",
            [&] {
                // The order URL, error, code must follow UrlShape, which is Text, Text, Int.
                m_onUrl(r_url, r_error, r_code);
                return true;
            },
            false);
    }

private:
    InitShape::Callable m_onInit;
    UrlShape::Callable m_onUrl;
};

void PushOnInitialize() { GAMEPLATFORM::ForManaged(PushNotification::OnInitialize); }

// Both delegates are needed to build a listener. If either is null, even with the other given, a
// null listener is passed on, which clears the one stored before.
void SetHostLintener(ManagedRef r_onToken, ManagedRef r_onMessage) {
    std::shared_ptr<PushNotification::IListener> listener;
    if (r_onToken && r_onMessage) {
        platform::clr::Domain& domain = IL::ClrController::appDomain();
        listener =
            std::make_shared<ManagedPushListener>(IL::WrapDelegate<TokenShape>(domain, std::move(r_onToken)),
                                                  IL::WrapDelegate<MessageShape>(domain, std::move(r_onMessage)));
    }
    // SetLintener may replay a token and a held message at once, so the new delegates can run
    // before this call returns. The lambda moves listener out and must therefore run only once.
    GAMEPLATFORM::ForManaged([&] { PushNotification::SetLintener(std::move(listener)); });
}

void StopNotificationDelay(std::int32_t r_id) {
    GAMEPLATFORM::ForManaged([&] { PushNotification::StopNotificationDelay(r_id); });
}
// The bool travels back through ForManaged; without a platform object the facade answers false.
bool ContainsNotificationDelay(std::int32_t r_id) {
    return GAMEPLATFORM::ForManaged([&] { return PushNotification::ContainsNotificationDelay(r_id); });
}
bool ContainsPermission() { return GAMEPLATFORM::ForManaged(PushNotification::ContainsPermission); }
void OpenSettings() { GAMEPLATFORM::ForManaged(PushNotification::OpenSettings); }

void BranchOnInitialize() { GAMEPLATFORM::ForManaged(BranchIO::OnInitialize); }

// Follows the same rule as SetHostLintener: one null delegate is enough to pass a null listener to
// BranchIO.
void SetHostListener(ManagedRef r_onInit, ManagedRef r_onUrl) {
    std::shared_ptr<BranchIO::Listener> listener;
    if (r_onInit && r_onUrl) {
        platform::clr::Domain& domain = IL::ClrController::appDomain();
        listener = std::make_shared<ManagedBranchListener>(IL::WrapDelegate<InitShape>(domain, std::move(r_onInit)),
                                                           IL::WrapDelegate<UrlShape>(domain, std::move(r_onUrl)));
    }
    GAMEPLATFORM::ForManaged([&] { BranchIO::SetListener(std::move(listener)); });
}

// Starts a parameter list that the managed side holds as a number. The order is NewParams, then
// AddParam for each pair, then CreateUrl, which uses the handle up.
std::int64_t NewParams() { return IL::HostHandles::Take(std::make_shared<BranchIO::Params>()); }
// Pairs are appended in call order, and a repeated key adds a second pair without replacing the
// first.
void AddParam(std::int64_t r_params, std::string r_key, std::string r_value) {
    IL::HostHandles::Require<BranchIO::Params>(r_params)->emplace_back(std::move(r_key), std::move(r_value));
}

void CreateUrl(std::string r_identifier, std::string r_title, std::string r_description, std::string r_imageUrl,
               std::int64_t r_params) {
    std::shared_ptr<BranchIO::Params> params;
    // Handle 0 means no parameters and reaches BranchIO as a null pointer, distinct from an empty
    // list.
    if (r_params != 0) {
        params = IL::HostHandles::Require<BranchIO::Params>(r_params);
        // The local shared_ptr keeps the list alive after the release. Releasing first means the
        // handle is given up even if CreateUrl throws, so the managed side must not use it again
        // in either case.
        IL::HostHandles::Release(r_params);
    }
    // BranchIO gets a borrowed pointer, since the list's owner here ends with this function.
    GAMEPLATFORM::ForManaged(
        [&] { BranchIO::CreateUrl(r_identifier, r_title, r_description, r_imageUrl, params.get()); });
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

// Keys carry the managed names, which differ from some functions here: both classes have an
// OnInitialize, so the host functions are PushOnInitialize and BranchOnInitialize. SetHostLintener
// and SetHostListener differ by spelling alone and belong to different classes; swapping them
// would bind the wrong delegates.
const InternalCallRow g_rows[] = {
    {"GAME.PushNotification::OnInitialize", BindInternalCall<&PushOnInitialize>()},
    {"GAME.PushNotification::SetHostLintener", BindInternalCall<&SetHostLintener>()},
    {"GAME.PushNotification::StopNotificationDelay", BindInternalCall<&StopNotificationDelay>()},
    {"GAME.PushNotification::ContainsNotificationDelay", BindInternalCall<&ContainsNotificationDelay>()},
    {"GAME.PushNotification::ContainsPermission", BindInternalCall<&ContainsPermission>()},
    {"GAME.PushNotification::OpenSettings", BindInternalCall<&OpenSettings>()},
    {"GAME.BranchIO::OnInitialize", BindInternalCall<&BranchOnInitialize>()},
    {"GAME.BranchIO::SetHostListener", BindInternalCall<&SetHostListener>()},
    {"GAME.BranchIO::NewParams", BindInternalCall<&NewParams>()},
    {"GAME.BranchIO::AddParam", BindInternalCall<&AddParam>()},
    {"GAME.BranchIO::CreateUrl", BindInternalCall<&CreateUrl>()},
};

}  // namespace
}  // namespace GAME
