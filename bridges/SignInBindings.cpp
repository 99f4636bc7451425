// Call bindings of GAME.Google, GAME.Line and GAME.Apple: the requests reach interpreted code
// through the managed tasks' completers, on the main thread (the answers come on the plug-in's
// threads). Records cross as their fields.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bridges/Apple.h"
#include "bridges/Google.h"
#include "bridges/Line.h"
#include "bridges/ManagedFailure.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;
namespace words = IL::words;

// The ids a billing start gathers from interpreted code, and the products handed over last (read
// field by field during the completer's call). Main thread only.
std::vector<std::string> g_ids;
std::vector<Google::Product> g_handed;

void ClearIds() { g_ids.clear(); }
void KeepId(std::string r_id) { g_ids.push_back(std::move(r_id)); }

void Start(bool r_withIds, ManagedRef r_done) {
    std::optional<std::vector<std::string>> ids;
    if (r_withIds) ids = g_ids;
    IL::ManagedTask::Hand<IL::Action<words::Bool>>(
        GAMEPLATFORM::ForManaged([&] { return Google::OnIntializeBilling(ids); }), std::move(r_done),
        [](bool r_found) { return std::make_tuple(r_found); });
}

void Products(ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<words::Int>>(
        GAMEPLATFORM::ForManaged(Google::GetProducts), std::move(r_done),
        [](const std::vector<Google::Product>& r_products) {
            g_handed = r_products;
            return std::make_tuple(static_cast<std::int32_t>(r_products.size()));
        });
}

const std::optional<std::string>* Field(std::int32_t r_index, std::int32_t r_field) {
    if (r_index < 0 || static_cast<std::size_t>(r_index) >= g_handed.size()) return nullptr;
    const Google::Product& product = g_handed[static_cast<std::size_t>(r_index)];
    const std::optional<std::string>* fields[] = {&product.title, &product.description, &product.productId,
                                                  &product.type,  &product.price,       &product.price_currency_code};
    return r_field >= 0 && r_field < 6 ? fields[r_field] : nullptr;
}

bool ProductHas(std::int32_t r_index, std::int32_t r_field) {
    const auto* field = Field(r_index, r_field);
    return field != nullptr && field->has_value();
}

std::string ProductText(std::int32_t r_index, std::int32_t r_field) {
    const auto* field = Field(r_index, r_field);
    return field != nullptr && field->has_value() ? **field : std::string();
}

std::int64_t ProductMicros(std::int32_t r_index) {
    if (r_index < 0 || static_cast<std::size_t>(r_index) >= g_handed.size()) return 0;
    return g_handed[static_cast<std::size_t>(r_index)].price_amount_micros;
}

using PurchaseShape = IL::Action<words::Int, words::Int, words::Text, words::Text, words::Text, words::Text,
                                 words::Long, words::Int, words::Int, words::Bool>;

void Purchase(std::string r_productID, ManagedRef r_done) {
    IL::ManagedTask::Hand<PurchaseShape>(
        GAMEPLATFORM::ForManaged([&] { return Google::LaunchBillingFlow(r_productID); }), std::move(r_done),
        [](const Google::InAppBillingResult& r) {
            return std::make_tuple(r.code, r.response_code, r.packageName, r.productId, r.token, r.orderId,
                                   r.purchaseTime, r.purchaseState, r.quantity, r.acknowledged);
        });
}

// The texts cross as objects, so a text the plug-in answered null reaches game code as null.
using AuthShape = IL::Action<words::Int, words::Object, words::Object, words::Object, words::Object, words::Object,
                             words::Object, words::Object>;

platform::clr::Value TextOrNull(const std::optional<std::string>& r_text) {
    return r_text ? platform::clr::Value(*r_text) : platform::clr::Value();
}

void AuthCall(ManagedRef r_done) {
    IL::ManagedTask::Hand<AuthShape>(
        GAMEPLATFORM::ForManaged(Google::Auth), std::move(r_done), [](const Google::AuthResult& r) {
            return std::make_tuple(static_cast<std::int32_t>(r.error), TextOrNull(r.id), TextOrNull(r.tokenId),
                                   TextOrNull(r.displayName), TextOrNull(r.givenName), TextOrNull(r.familyName),
                                   TextOrNull(r.photoUrl), TextOrNull(r.email));
        });
}

void SignOutCall(ManagedRef r_done) {
    core::Task<void> out = GAMEPLATFORM::ForManaged(Google::SignOut);
    core::TaskCompletionSource<bool> done;
    out.ContinueWith([done](const core::Task<void>&) { done.TrySetResult(true); });
    IL::ManagedTask::Hand<IL::Action<>>(done.task(), std::move(r_done), [](bool) { return std::make_tuple(); });
}

using LoginShape = IL::Action<words::Int, words::Text, words::Text, words::Text, words::Text, words::Text, words::Text>;

void HandLogin(core::Task<Line::LoginResult> r_task, ManagedRef r_done) {
    IL::ManagedTask::Hand<LoginShape>(r_task, std::move(r_done), [](const Line::LoginResult& r) {
        return std::make_tuple(r.errorCode, r.errorMessage, r.accessToken, r.userID, r.displayName, r.pictureUrl,
                               r.statusMessage);
    });
}

void LoginCall(ManagedRef r_done) { HandLogin(GAMEPLATFORM::ForManaged(Line::Login), std::move(r_done)); }
void AutoLoginCall(ManagedRef r_done) { HandLogin(GAMEPLATFORM::ForManaged(Line::AutoLogin), std::move(r_done)); }
float GetTimeOut() { return Line::autoLoginTimeOut(); }
void SetTimeOut(float r_seconds) { Line::SetAutoLoginTimeOut(r_seconds); }

void HandSignIn(core::Task<Apple::SignInResult> r_task, ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<words::Int>>(r_task, std::move(r_done), [](const Apple::SignInResult& r) {
        return std::make_tuple(static_cast<std::int32_t>(r.error));
    });
}

void SignInCall(ManagedRef r_done) { HandSignIn(GAMEPLATFORM::ForManaged(Apple::SignIn), std::move(r_done)); }
void AutoSignInCall(ManagedRef r_done) { HandSignIn(GAMEPLATFORM::ForManaged(Apple::AutoSignIn), std::move(r_done)); }

void IapCall(std::string r_productID, ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<words::Int>>(
        GAMEPLATFORM::ForManaged([&] { return Apple::Iap(r_productID); }), std::move(r_done),
        [](const Apple::IapReult& r) { return std::make_tuple(static_cast<std::int32_t>(r.error)); });
}

// Answered at once by the host; the task is complete when it returns.
bool OnInitializeCall(ManagedRef r_ids) {
    std::optional<std::vector<std::string>> ids;
    if (r_ids) {
        ids.emplace();
        for (const platform::clr::Value& item :
             IL::ClrController::appDomain().ReadArray(r_ids).value_or(std::vector<platform::clr::Value>{})) {
            const std::string* text = item.TryText();
            ids->push_back(text != nullptr ? *text : std::string());
        }
    }
    core::Task<bool> started = Apple::OnInitialize(ids);
    return started.IsCompleted() && started.Result();
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.Google::ClearIds", BindInternalCall<&ClearIds>()},
    {"GAME.Google::KeepId", BindInternalCall<&KeepId>()},
    {"GAME.Google::Start", BindInternalCall<&Start>()},
    {"GAME.Google::Products", BindInternalCall<&Products>()},
    {"GAME.Google::ProductHas", BindInternalCall<&ProductHas>()},
    {"GAME.Google::ProductText", BindInternalCall<&ProductText>()},
    {"GAME.Google::ProductMicros", BindInternalCall<&ProductMicros>()},
    {"GAME.Google::Purchase", BindInternalCall<&Purchase>()},
    {"GAME.Google::AuthCall", BindInternalCall<&AuthCall>()},
    {"GAME.Google::SignOutCall", BindInternalCall<&SignOutCall>()},
    {"GAME.Line::GetTimeOut", BindInternalCall<&GetTimeOut>()},
    {"GAME.Line::SetTimeOut", BindInternalCall<&SetTimeOut>()},
    {"GAME.Line::LoginCall", BindInternalCall<&LoginCall>()},
    {"GAME.Line::AutoLoginCall", BindInternalCall<&AutoLoginCall>()},
    {"GAME.Apple::SignInCall", BindInternalCall<&SignInCall>()},
    {"GAME.Apple::AutoSignInCall", BindInternalCall<&AutoSignInCall>()},
    {"GAME.Apple::IapCall", BindInternalCall<&IapCall>()},
    {"GAME.Apple::OnInitializeCall", BindInternalCall<&OnInitializeCall>()},
};

}  // namespace
}  // namespace GAME
