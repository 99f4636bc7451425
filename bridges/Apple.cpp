#include "bridges/Apple.h"

#include <array>
#include <charconv>
#include <memory>

#include "bridges/FacadeCall.h"
#include "core/calltable/Value.h"
#include "core/json/JsonNode.h"

namespace GAME {
namespace {

std::array<core::Value, 1>& Args() {
    static std::array<core::Value, 1> args;
    return args;
}

template <class T>
core::Task<T> Run(std::string_view r_method, std::span<const core::Value> r_args, T r_fallback) {
    return GAMEPLATFORM::FacadeCall::Run<T>(Apple::CLASS_NAME, r_method, r_args,
                                            [&] { return core::Task<T>::FromResult(std::move(r_fallback)); });
}

std::string Text(const JsonTree::JsonNode& r_node, std::string_view r_name) {
    const JsonTree::JsonNode* member = r_node.Find(r_name);
    return member != nullptr ? member->Value() : std::string();
}

}  // namespace

std::string Apple::Name(SignInErrorType r_error) {
    switch (r_error) {
        case SignInErrorType::UNKOWN:
            return "UNKOWN";
        case SignInErrorType::SUCCESS:
            return "SUCCESS";
        case SignInErrorType::CANCEL:
            return "CANCEL";
        case SignInErrorType::FAILED:
            return "FAILED";
        case SignInErrorType::INVALID_RESPONSE:
            return "INVALID_RESPONSE";
        case SignInErrorType::NOT_HANDLED:
            return "NOT_HANDLED";
        case SignInErrorType::SYSTEM_LOW:
            return "SYSTEM_LOW";
    }
    return std::to_string(static_cast<std::int32_t>(r_error));
}

std::string Apple::SignInResult::ToString() const { return "error=" + Name(error) + ",user=" + user + ",token="; }

Apple::Product Apple::Product::FromJson(const JsonTree::JsonNode& r_node) {
    Product product;
    product.description = Text(r_node, "description");
    product.productIdentifier = Text(r_node, "productIdentifier");
    product.localeIdentifier = Text(r_node, "localeIdentifier");
    const std::string price = Text(r_node, "price");
    if (!price.empty()) {
        auto [end, error] = std::from_chars(price.data(), price.data() + price.size(), product.price);
        if (error != std::errc() || end != price.data() + price.size()) product.price = 0;
    }
    product.localeLanguageCode = Text(r_node, "localeLanguageCode");
    product.localeCountryCode = Text(r_node, "localeCountryCode");
    product.localeCurrencyCode = Text(r_node, "localeCurrencyCode");
    product.localeCurrencySymbol = Text(r_node, "localeCurrencySymbol");
    product.localizedTitle = Text(r_node, "localizedTitle");
    product.localizedDescription = Text(r_node, "localizedDescription");
    return product;
}

std::string Apple::Product::ToString() const {
    std::array<char, 32> number{};
    auto [end, error] = std::to_chars(number.data(), number.data() + number.size(), price);
    const std::string shown = error == std::errc() ? std::string(number.data(), end) : std::string("0");
    return "基本描述=" + description + ",支付id=" + productIdentifier + ",地区编码=" + localeIdentifier +
           ",本地价格=" + shown + ",语言代码=" + localeLanguageCode + ",国家代码=" + localeCountryCode +
           ",货币代码=" + localeCurrencyCode + ",货币符号=" + localeCurrencySymbol + ",本地标题=" + localizedTitle +
           ",本地描述=" + localizedDescription;
}

core::Task<Apple::SignInResult> Apple::SignIn() { return Run<SignInResult>("SignIn", {}, {}); }
core::Task<Apple::SignInResult> Apple::AutoSignIn() { return Run<SignInResult>("AutoSignIn", {}, {}); }

core::Task<Apple::IapReult> Apple::Iap(const std::string& r_productID) {
    Args()[0] = core::Value(r_productID);
    return Run<IapReult>("Iap", Args(), {});
}

core::Task<std::vector<Apple::Product>> Apple::GetProducts() {
    return Run<std::vector<Product>>("GetProducts", {}, {});
}

core::Task<bool> Apple::OnInitialize(const std::optional<std::vector<std::string>>& r_productIDs) {
    Args()[0] = r_productIDs ? core::Value(std::make_shared<std::vector<std::string>>(*r_productIDs)) : core::Value();
    return Run<bool>("OnInitialize", Args(), false);
}

}  // namespace GAME
