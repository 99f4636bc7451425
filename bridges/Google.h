#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/Task.h"

namespace GAME {

// Google sign-in and Play billing: "GAME.GoogleInter" through the call table, each operation with
// its fixed answer when the table declines. Main thread only; the answers come on the plug-in's
// threads. The records hold no Java references.
class Google {
public:
    static constexpr std::string_view CLASS_NAME = "GAME.GoogleInter";

    // A product the store offers. Texts the store did not give stay none (apart from "").
    struct Product {
        std::optional<std::string> title;
        std::optional<std::string> description;
        std::optional<std::string> productId;
        std::optional<std::string> type;
        std::optional<std::string> price;
        std::int64_t price_amount_micros = 0;
        std::optional<std::string> price_currency_code;

        std::string ToString() const;
    };

    // A purchase as the store reported it. It relays the store's answer and proves no payment:
    // the game server checks the token.
    struct InAppBillingResult {
        std::int32_t code = 0;
        std::int32_t response_code = 0;
        std::string packageName;
        std::string productId;
        std::string token;
        std::string orderId;
        std::int64_t purchaseTime = 0;
        std::int32_t purchaseState = 0;
        std::int32_t quantity = 0;
        bool acknowledged = false;
    };

    struct AuthResult {
        // The plug-in's status codes pass unchanged, also ones outside this list.
        enum class ErrorCode : std::int32_t {
            SUCCESS = 0,
            ID_EMPTY = -100001,
            ERROR_ACCOUNT_NULL = -100002,
            ERROR_SIGN_IN_FAIL = -100003,
            METHOD_NO_FOUND = -1001,
            JSON_PARSE = -1003,
            PLATFORM_NO_SUPPORT = -1002,
        };
        ErrorCode error = ErrorCode::SUCCESS;
        // Empty by default; none where the plug-in answered null.
        std::optional<std::string> id = std::string();
        std::optional<std::string> tokenId = std::string();
        std::optional<std::string> displayName = std::string();
        std::optional<std::string> givenName = std::string();
        std::optional<std::string> familyName = std::string();
        std::optional<std::string> photoUrl = std::string();
        std::optional<std::string> email = std::string();
    };

    // The code of a purchase a newer one replaced before the store answered, so that it never
    // reads as the store's "OK" (0).
    static constexpr std::int32_t PURCHASE_NOT_RUN = -1001;

    Google() = delete;

    // True when the store knows at least one of the ids.
    static core::Task<bool> OnIntializeBilling(const std::optional<std::vector<std::string>>& r_productIDs);
    static core::Task<std::vector<Product>> GetProducts();
    static core::Task<InAppBillingResult> LaunchBillingFlow(const std::string& r_productID);
    static core::Task<AuthResult> Auth();
    static core::Task<void> SignOut();
};

}  // namespace GAME
