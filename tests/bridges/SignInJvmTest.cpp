// The sign-in and billing bridges against a real JVM with the Java stand-ins of the plug-in, the
// billing library and the sign-in library. Each case runs in a process of its own (CTest).
#include <gtest/gtest.h>

#include <string>

#include "bridges/Google.h"
#include "bridges/GoogleInter.h"
#include "bridges/Line.h"
#include "bridges/LineInter.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/bridges/BridgeFixture.h"

namespace {

using GAME::Google;
using platform::java::JavaValue;

constexpr const char* kStandIn = "com.corvan.game.StandIn";
constexpr const char* kBilling = "com.corvan.game.GoogleInAppBilling";

class SignInJvmTest : public bridgetest::BridgeTest {
protected:
    SignInJvmTest() : m_java(platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}})) {
        platform::java::SetCurrent(&m_java);
        m_java.CallStatic(kStandIn, "reset", "()V", {});
        GAME::GoogleInter::Reset();
        GAME::LineInter::Reset();
        GAME::Line::SetAutoLoginTimeOut(0);
    }
    // Puts the time-out back to 10 seconds and resets the bridges while the Java side is still
    // current; the pointer is cleared last.
    ~SignInJvmTest() override {
        GAME::GoogleInter::Reset();
        GAME::LineInter::Reset();
        GAME::Line::SetAutoLoginTimeOut(10.0f);
        platform::java::SetCurrent(nullptr);
    }
    // Taking empties the record: a second call with nothing in between gives the empty text.
    // Several calls are joined with "|" in the order they were made.
    std::string Events() {
        return std::get<std::string>(m_java.CallStatic(kStandIn, "take", "()Ljava/lang/String;", {}));
    }
    void Call(const char* r_class, const char* r_method, const char* r_signature, std::vector<JavaValue> r_args) {
        m_java.CallStatic(r_class, r_method, r_signature, r_args);
    }

    platform::java::JavaBridge& m_java;
};

TEST_F(SignInJvmTest, BillingStartsWithTheIdsAndKeepsTheStoresProducts) {
    auto started = Google::OnIntializeBilling(std::vector<std::string>{"gem.1", "no-offer", "gone"});
    EXPECT_EQ(Events(), "GoogleInAppBilling.OnIntialize(gem.1,no-offer,gone)");
    // Three ids were asked for and two products are kept, so the answer's list has to be read
    // element by element and not trusted to match the ids.
    Call(kBilling, "products", "(Z)V", {false});
    ASSERT_TRUE(started.IsCompleted());
    EXPECT_TRUE(started.Result());
    auto kept = Google::GetProducts();
    ASSERT_TRUE(kept.IsCompleted());
    const auto& products = kept.Result();
    ASSERT_EQ(products.size(), 2u);  // the null element is skipped
    // The price in micro-units is the amount times 1,000,000, so NT$30 appears as 30000000.
    EXPECT_EQ(products[0].ToString(),
              "标题=標題 gem.1,描述=描述 gem.1,产品id=gem.1,类型=inapp,区域符号+价格=NT$30,"
              "微单位原始价格=30000000,价格和原始价格的 ISO 4217 货币代码=TWD");
    EXPECT_EQ(products[1].productId, "no-offer");
    EXPECT_EQ(products[1].price, std::nullopt);
    EXPECT_EQ(Events(), "");
}

TEST_F(SignInJvmTest, APurchaseAndASignInComeBackAsRecords) {
    auto bought = Google::LaunchBillingFlow("gem.1");
    // The two numbers come first, then the purchase as JSON text, from which the order id and the
    // quantity below are read.
    Call(kBilling, "purchase", "(IILjava/lang/String;)V",
         {std::int32_t{0}, std::int32_t{0},
          std::string(R"({"orderId":"GPA.7","productId":"gem.1","purchaseToken":"tok","quantity":1})")});
    ASSERT_TRUE(bought.IsCompleted());
    EXPECT_EQ(bought.Result().orderId, "GPA.7");
    EXPECT_EQ(bought.Result().quantity, 1);

    auto signIn = Google::Auth();
    Call("com.corvan.game.GoogleAuth", "signIn", "(IZLjava/lang/String;)V",
         {std::int32_t{0}, true, std::string("https://photos.example/m.png")});
    ASSERT_TRUE(signIn.IsCompleted());
    EXPECT_EQ(signIn.Result().displayName, "林小明");
    EXPECT_EQ(signIn.Result().tokenId, "eyJ.id-token.sig");
    EXPECT_EQ(signIn.Result().photoUrl, "https://photos.example/m.png");
    auto out = Google::SignOut();
    // No further Java call is needed here: the sign-out is already answered when SignOut returns.
    EXPECT_TRUE(out.IsCompleted());
    EXPECT_EQ(Events(), "GoogleInAppBilling.LaunchBillingFlow(gem.1)|GoogleAuth.Auth()|GoogleAuth.SignOut");
    // The id token is handed to the caller in the result but must stay out of the log.
    EXPECT_FALSE(m_log.Contains("eyJ.id-token.sig"));
}

TEST_F(SignInJvmTest, LineLoginsAnswerFromThePlugInsThread) {
    auto login = GAME::Line::Login();
    // Both logins wait at the same time, so each answer below has to find the request of its own
    // kind.
    auto autoLogin = GAME::Line::AutoLogin();
    Call("com.corvan.game.Line", "login", "(Ljava/lang/String;)V",
         {std::string(R"({"userID":"U1","accessToken":"a"})")});
    Call("com.corvan.game.Line", "autoLogin", "(Ljava/lang/String;)V", {JavaValue()});
    ASSERT_TRUE(login.IsCompleted() && autoLogin.IsCompleted());
    EXPECT_EQ(login.Result().userID, "U1");
    EXPECT_EQ(autoLogin.Result().errorCode, GAME::Line::JSON_PARSE);  // a null answer is no login
    EXPECT_EQ(Events(), "Line.Login()|Line.AutoLogin()");
}

}  // namespace
