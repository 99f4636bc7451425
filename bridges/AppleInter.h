#pragma once

#include <string>
#include <vector>

#include "bridges/Apple.h"
#include "core/async/Task.h"

namespace GAME {

// Apple's implementation on a device without Apple sign-in or purchases: a sign-in answers
// UNKOWN and a purchase NO_APPLE_PAY, each after an awaited delay of DELAY_SECONDS (resumed on the
// caller's context: the main thread's frame), as the device's own service would; the product
// list stays empty.
// A request that replaces one still waiting completes that one with the same fixed answer.
class AppleInter {
public:
    static constexpr float DELAY_SECONDS = 0.01f;

    AppleInter() = delete;

    static core::Task<Apple::SignInResult> SignIn();
    static core::Task<Apple::SignInResult> AutoSignIn();
    static core::Task<Apple::IapReult> Iap(const std::string& r_productID);
    static core::Task<std::vector<Apple::Product>> GetProducts();
    static core::Task<bool> OnInitialize(const std::vector<std::string>& r_productIDs);

    static void Reset();  // a fresh process (tests)
};

}  // namespace GAME
