#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridges/Google.h"
#include "core/async/Task.h"
#include "platform/java/JavaBridge.h"

namespace GAME {

// The Android side of Google: Play billing through "com.corvan.game.GoogleInAppBilling" and the
// sign-in through "com.corvan.game.GoogleAuth". Billing starts made while one is under way join it
// (one plug-in call, one answer for all); a purchase, a sign-in and a sign-out each replace the
// one waiting before, which then gets its failure answer. The sign-in client id comes from the
// build's stored values and never reaches a log line.
class GoogleInter {
public:
    static constexpr std::string_view BILLING_CLASS = "com.corvan.game.GoogleInAppBilling";
    static constexpr std::string_view AUTH_CLASS = "com.corvan.game.GoogleAuth";
    static constexpr std::string_view INITIALIZE_LISTENER =
        "com.corvan.game.GoogleInAppBilling$OnIntializeBillingListener";
    static constexpr std::string_view PURCHASE_LISTENER =
        "com.corvan.game.GoogleInAppBilling$OnLaunchBillingFlowListener";
    static constexpr std::string_view AUTH_LISTENER = "com.corvan.game.GoogleAuth$OnListener";

    GoogleInter() = delete;

    static core::Task<bool> OnIntializeBilling(const std::vector<std::string>& r_productIDs);
    static core::Task<std::vector<Google::Product>> GetProducts();
    static core::Task<Google::InAppBillingResult> LaunchBillingFlow(const std::string& r_productID);
    static core::Task<Google::AuthResult> Auth();
    static core::Task<void> SignOut();

    // The listeners' calls (the plug-in's threads). r_products is a java.util.List of product
    // details or null; r_purchase a purchase or null; r_account a sign-in account or null.
    static void OnProducts(const platform::java::JavaObjectRef& r_products);
    static void OnBillingResult(std::int32_t r_code, std::int32_t r_response_code,
                                const platform::java::JavaObjectRef& r_purchase);
    static void OnAuthCompleted(std::int32_t r_statusCode, const platform::java::JavaObjectRef& r_account);
    static void OnSignOutCompleted();

    // The purchase record a purchase's original JSON gives over r_record (absent members keep
    // their defaults; a text that does not parse leaves the record as it is and throws).
    static void ReadPurchase(std::string_view r_json, Google::InAppBillingResult& r_record);

    // The ids the last billing start kept.
    static std::vector<std::string> ProductIDs();

    static void Reset();  // a fresh process (tests)

private:
    static core::Task<bool> Start(std::vector<std::string> r_productIDs);
};

}  // namespace GAME
