#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/Task.h"

namespace JsonTree {
class JsonNode;
}

namespace GAME {

// Apple sign-in and purchases: "GAME.AppleInter" through the call table. This host runs where
// neither exists, so the implementation gives the fixed answers of a device without them. Main
// thread only.
class Apple {
public:
    static constexpr std::string_view CLASS_NAME = "GAME.AppleInter";

    enum class SignInErrorType : std::int32_t {
        UNKOWN = -1,
        SUCCESS = 0,
        CANCEL = 1001,
        FAILED = 1002,
        INVALID_RESPONSE = 1003,
        NOT_HANDLED = 1004,
        SYSTEM_LOW = 1005,
    };
    enum class IapErrorType : std::int32_t { UNKOWN = -1, SUCCESS = 0, FAILED = 1, NO_PRODUCT = 2, NO_APPLE_PAY = 3 };

    struct SignInResult {
        SignInErrorType error = SignInErrorType::UNKOWN;
        std::string user;
        std::string token;
        // The token is a credential: the text form leaves its value empty.
        std::string ToString() const;
    };

    struct IapReult {
        IapErrorType error = IapErrorType::UNKOWN;
        std::string transactionID;
        std::string productID;
        std::string encodeStr;
        std::string receiptURL;
        std::string receiptData;
    };

    struct Product {
        std::string description;
        std::string productIdentifier;
        std::string localeIdentifier;
        double price = 0;
        std::string localeLanguageCode;
        std::string localeCountryCode;
        std::string localeCurrencyCode;
        std::string localeCurrencySymbol;
        std::string localizedTitle;
        std::string localizedDescription;

        static Product FromJson(const JsonTree::JsonNode& r_node);
        // The price in its shortest round-trip form with "." (the same text in every culture).
        std::string ToString() const;
    };

    Apple() = delete;

    static core::Task<SignInResult> SignIn();
    static core::Task<SignInResult> AutoSignIn();
    static core::Task<IapReult> Iap(const std::string& r_productID);
    static core::Task<std::vector<Product>> GetProducts();
    static core::Task<bool> OnInitialize(const std::optional<std::vector<std::string>>& r_productIDs);

    // The error's name, or its number when it has none.
    static std::string Name(SignInErrorType r_error);
};

}  // namespace GAME
