/*
 * Forwards each sign-in and billing operation to the call table under Google::CLASS_NAME and
 * supplies the answer for when the table declines. Run joins a method name, the arguments and that
 * fallback. Operations with an argument pass it through one shared slot, which is why they belong
 * on a single thread.
 */
#include "bridges/Google.h"

#include <array>
#include <memory>

#include "bridges/FacadeCall.h"
#include "core/calltable/Value.h"

namespace GAME {
namespace {

// One argument array shared by the calls that take an argument; each call overwrites its slot.
std::array<core::Value, 1>& Args() {
    // The slot keeps its last value until the next call that takes an argument: a
    // LaunchBillingFlow id replaces the product ids left by OnIntializeBilling.
    static std::array<core::Value, 1> args;
    return args;
}

template <class T, class F>
core::Task<T> Run(std::string_view r_method, std::span<const core::Value> r_args, F r_fallback) {
    return GAMEPLATFORM::FacadeCall::Run<T>(Google::CLASS_NAME, r_method, r_args, r_fallback);
}

// A missing value still writes its label, so none and "" look alike: a product with no texts
// starts "标题=,描述=".
void AddPair(std::string& r_text, const char* r_label, const std::optional<std::string>& r_value) {
    if (!r_text.empty()) r_text += ",";
    r_text += r_label;
    if (r_value) r_text += *r_value;
}

}  // namespace

std::string Google::Product::ToString() const {
    std::string text;
    AddPair(text, "标题=", title);
    AddPair(text, "描述=", description);
    AddPair(text, "产品id=", productId);
    AddPair(text, "类型=", type);
    AddPair(text, "区域符号+价格=", price);
    AddPair(text, "微单位原始价格=", std::to_string(price_amount_micros));
    AddPair(text, "价格和原始价格的 ISO 4217 货币代码=", price_currency_code);
    return text;
}

core::Task<bool> Google::OnIntializeBilling(const std::optional<std::vector<std::string>>& r_productIDs) {
    // None travels as an empty Value, apart from an empty list. A given list is copied, so the
    // caller's vector may go at once.
    Args()[0] = r_productIDs ? core::Value(std::make_shared<std::vector<std::string>>(*r_productIDs)) : core::Value();
    return Run<bool>("OnIntializeBilling", Args(), [] { return core::Task<bool>::FromResult(false); });
}

core::Task<std::vector<Google::Product>> Google::GetProducts() {
    return Run<std::vector<Product>>("GetProducts", {},
                                     [] { return core::Task<std::vector<Product>>::FromResult({}); });
}

core::Task<Google::InAppBillingResult> Google::LaunchBillingFlow(const std::string& r_productID) {
    Args()[0] = core::Value(r_productID);
    // The declined answer is all defaults, as callers know it.
    return Run<InAppBillingResult>("LaunchBillingFlow", Args(),
                                   [] { return core::Task<InAppBillingResult>::FromResult({}); });
}

core::Task<Google::AuthResult> Google::Auth() {
    return Run<AuthResult>("Auth", {}, [] {
        AuthResult declined;
        // The default error is SUCCESS, so without this line a declined call would read as a
        // completed sign-in.
        declined.error = AuthResult::ErrorCode::METHOD_NO_FOUND;
        return core::Task<AuthResult>::FromResult(declined);
    });
}

core::Task<void> Google::SignOut() {
    return Run<void>("SignOut", {}, [] { return core::Task<void>::CompletedTask(); });
}

}  // namespace GAME
