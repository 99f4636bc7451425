// Google sign-in and billing, LINE login and Apple's fixed answers: the rules of their pending
// requests and the reading of the plug-in's answers, against the in-memory Java side.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "boot/services/AutoScripts.h"
#include "boot/services/SecretInter.h"
#include "bridges/Apple.h"
#include "bridges/AppleInter.h"
#include "bridges/Google.h"
#include "bridges/GoogleInter.h"
#include "bridges/Line.h"
#include "bridges/LineInter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/dispatch/GameThreadSingleton.h"
#include "core/json/JsonNode.h"
#include "core/schedule/Schedule.h"
#include "platform/clock/Clock.h"
#include "platform/device/Device.h"
#include "platform/java/FakeJavaBridge.h"
#include "tests/support/EngineFixture.h"

namespace {

using GAME::Google;
using GAME::GoogleInter;
using GAME::Line;
using GAME::LineInter;
using platform::java::FakeJavaBridge;
using platform::java::JavaObject;
using platform::java::JavaObjectRef;
using platform::java::JavaValue;

// Plays the plug-in against the Google, Line and Apple bridges in one process: a case starts a
// request, answers it through a fake proxy from a second thread, and checks what the pending
// request holds. FakeObject supplies the Java objects inside those answers, and the fixture's
// method handlers read them by getter name. Some results are complete as soon as the answer
// returns, while others need Frame to run work queued for the main thread. Requests, kept products
// and the time-out are static state, so the fixture resets them around a case. Several cases also
// check that tokens and ids stay out of the log.
constexpr const char* kStart = "com.corvan.game.GoogleInAppBilling$OnIntializeBillingListener";
constexpr const char* kPurchase = "com.corvan.game.GoogleInAppBilling$OnLaunchBillingFlowListener";
constexpr const char* kAuth = "com.corvan.game.GoogleAuth$OnListener";
constexpr const char* kLine = "com.corvan.game.Line$OnListener";

// A Java object of the plug-in's answers: what each getter returns ("get" answers by index).
struct FakeObject final : JavaObject {
    // A name missing from the map makes the getter throw, while a name mapped to an empty
    // JavaValue answers Java null. Tests of absent values need the second form.
    std::map<std::string, JavaValue> answers;
    // Used when the object stands for a list; a null reference is a legal element and stands for a
    // null in the Java list.
    std::vector<JavaObjectRef> elements;
};

std::shared_ptr<FakeObject> Object(std::map<std::string, JavaValue> r_answers) {
    auto object = std::make_shared<FakeObject>();
    object->answers = std::move(r_answers);
    return object;
}

// Gives a case its own folder, device, call table and fake Java side. Teardown removes them in an
// order that keeps the global pointers from outliving what they point to.
class SignInTest : public testsupport::EngineTest {
protected:
    // The process id in the folder name keeps test processes running side by side from writing to
    // the same file.
    SignInTest()
        : m_folder(std::filesystem::temp_directory_path() / ("gamehost-signin-" + std::to_string(::getpid()))),
          m_device(platform::device::Settings{}) {
        std::filesystem::create_directories(m_folder);
        m_device.settings().Set("build_values", (m_folder / "build_values.ini").string());
        // The same text StoreIds hands to WriteFile; the two have to change together.
        m_device.settings().Set("secret_blob_key", "abcdefgh");
        platform::device::SetCurrent(&m_device);
        VORODE::GameThreadSingleton::instance().Cache();
        // Runs once the device is current and before the fake exists, so requests left by an
        // earlier case are dropped before this one can answer them.
        ResetAll();
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
        m_java = std::make_unique<FakeJavaBridge>();
        // Every getter of the answers' objects, by method name.
        for (const char* method :
             {"size", "getTitle", "getDescription", "getProductId", "getProductType", "getOneTimePurchaseOfferDetails",
              "getFormattedPrice", "getPriceAmountMicros", "getPriceCurrencyCode", "getOriginalJson", "getId",
              "getIdToken", "getDisplayName", "getGivenName", "getFamilyName", "getPhotoUrl", "getEmail", "toString"})
            m_java->OnMethod(method, [name = std::string(method)](const JavaObjectRef& r_object, auto) {
                auto* object = dynamic_cast<FakeObject*>(r_object.get());
                // The size comes from the elements and not from the answers map, so a list needs
                // no entry for it.
                if (name == "size") return JavaValue(static_cast<std::int32_t>(object->elements.size()));
                auto found = object->answers.find(name);
                // A getter the case did not prepare fails as a Java exception, the way a failing
                // call on the real object would surface.
                if (found == object->answers.end()) throw platform::java::JavaException("no " + name);
                return found->second;
            });
        m_java->OnMethod("get", [](const JavaObjectRef& r_object, std::span<const JavaValue> r_args) {
            auto* object = dynamic_cast<FakeObject*>(r_object.get());
            // at() checks the index, so reading past the end throws instead of returning a stray
            // reference.
            return JavaValue(object->elements.at(static_cast<std::size_t>(std::get<std::int32_t>(r_args[0]))));
        });
    }
    // The fake goes first and the adaptor after it, then the static state is reset while the
    // device is still current. The folder is removed last.
    ~SignInTest() override {
        m_java.reset();
        GAME::InterClassHelper::SetAdaptor(nullptr);
        ResetAll();
        platform::device::SetCurrent(nullptr);
        std::filesystem::remove_all(m_folder);
    }
    // Static state outlives a fixture object. The time-out is included because a case sets it to
    // 0, and the time-out cases rely on the default of 10 seconds.
    static void ResetAll() {
        GoogleInter::Reset();
        LineInter::Reset();
        GAME::AppleInter::Reset();
        GAME::SecretInter::ResetForTesting();
        Line::SetAutoLoginTimeOut(10.0f);
    }
    // Writes both ids into the file that the device's build_values setting names. Pass an empty
    // text for the id a case does not need.
    void StoreIds(const std::string& r_google, const std::string& r_line) {
        GAME::AutoScripts::WriteFile((m_folder / "build_values.ini").string(),
                                     {.contentKey = "content-key", .googleClientId = r_google, .lineChannelId = r_line},
                                     "abcdefgh");
        // Drops what was read earlier, so the next request sees the file just written.
        GAME::SecretInter::ResetForTesting();
    }
    // The plug-in's answer, from a thread of its own.
    JavaValue Answer(const char* r_interface, const char* r_method, std::vector<JavaValue> r_args) {
        JavaValue result;
        // The lambda captures locals by reference, which is sound because the thread is joined
        // before this method returns. The join also makes the answer fully delivered by the time
        // the caller checks its request, apart from work queued for the main thread.
        std::thread plugIn([&] { result = m_java->InvokeProxy(r_interface, r_method, std::move(r_args)); });
        plugIn.join();
        return result;
    }
    // The ids of the billing starts' String[] arrays, as the reflection calls set them.
    std::vector<std::string> StartedIds() {
        // Argument 2 is the value in a reflective set of array, index and value. The calls of all
        // starts so far are collected, so after two starts with ids the list holds both sets.
        std::vector<std::string> ids;
        for (const auto& call : m_java->CallsTo("set")) ids.push_back(std::get<std::string>(call.args[2]));
        return ids;
    }
    // Wraps the elements as they are, null references included.
    static JavaObjectRef List(std::vector<JavaObjectRef> r_elements) {
        auto list = std::make_shared<FakeObject>();
        list->elements = std::move(r_elements);
        return list;
    }
    // Builds a product whose description is always Java null, so reading an absent text is covered
    // too. Without r_offer the offer getter also answers null, which is how a product without a
    // price looks.
    static JavaObjectRef Product(const std::string& r_id, bool r_offer) {
        JavaValue offer;
        if (r_offer)
            offer = JavaObjectRef(Object({{"getFormattedPrice", std::string("NT$30")},
                                          {"getPriceAmountMicros", std::int64_t{30000000}},
                                          {"getPriceCurrencyCode", std::string("TWD")}}));
        return Object({{"getTitle", std::string("標題")},
                       {"getDescription", JavaValue()},
                       {"getProductId", r_id},
                       {"getProductType", std::string("inapp")},
                       {"getOneTimePurchaseOfferDetails", offer}});
    }

    std::filesystem::path m_folder;
    platform::device::Device m_device;
    std::unique_ptr<FakeJavaBridge> m_java;
};

TEST_F(SignInTest, WithoutTheImplementationEveryOperationGivesItsFixedAnswer) {
    m_java.reset();  // no Java side: the Android rows are absent
    // Result is read straight away here and below: with no implementation there is nothing to wait
    // for, and the fixed answer is already in place.
    EXPECT_FALSE(Google::OnIntializeBilling(std::vector<std::string>{"a"}).Result());
    EXPECT_TRUE(Google::GetProducts().Result().empty());
    const Google::InAppBillingResult purchase = Google::LaunchBillingFlow("a").Result();
    EXPECT_EQ(purchase.code, 0);
    EXPECT_EQ(purchase.response_code, 0);
    EXPECT_EQ(Google::Auth().Result().error, Google::AuthResult::ErrorCode::METHOD_NO_FOUND);
    EXPECT_TRUE(Google::SignOut().IsCompleted());
    const Line::LoginResult login = Line::Login().Result();
    // The same code comes back when the Java call itself throws; the message names the function
    // that could not be run.
    EXPECT_EQ(login.errorCode, -1000001);
    EXPECT_EQ(login.errorMessage, "找不到函数: GAME.LineInter.Login");
    EXPECT_EQ(Line::AutoLogin().Result().errorMessage, "找不到函数: GAME.LineInter.AutoLogin");
}

TEST_F(SignInTest, BillingStartsUnderWayJoinTheFirstAndAllGetItsAnswer) {
    auto first = Google::OnIntializeBilling(std::vector<std::string>{"gem.1", "gem.2"});
    // The second start makes no Java call, yet its ids replace the kept ones: Java was asked for
    // gem.1 and gem.2 while ProductIDs holds gem.3.
    auto second = Google::OnIntializeBilling(std::vector<std::string>{"gem.3"});
    EXPECT_EQ(m_java->CallsTo("OnIntialize").size(), 1u);
    EXPECT_EQ(StartedIds(), (std::vector<std::string>{"gem.1", "gem.2"}));
    EXPECT_EQ(GoogleInter::ProductIDs(), std::vector<std::string>{"gem.3"});
    EXPECT_FALSE(first.IsCompleted());
    // One answer completes both starts, and its non-empty list is what makes their result true.
    Answer(kStart, "onCallback", {List({Product("gem.1", true)})});
    EXPECT_TRUE(first.Result());
    EXPECT_TRUE(second.Result());
    // Kept products answer at once, without asking.
    auto products = Google::GetProducts();
    ASSERT_TRUE(products.IsCompleted());
    ASSERT_EQ(products.Result().size(), 1u);
    EXPECT_EQ(m_java->CallsTo("OnIntialize").size(), 1u);
    // A new start asks again.
    auto again = Google::OnIntializeBilling(std::vector<std::string>{"gem.4"});
    EXPECT_FALSE(again.IsCompleted());
    EXPECT_EQ(m_java->CallsTo("OnIntialize").size(), 2u);
}

TEST_F(SignInTest, TheProductsAnswerIsReadElementByElement) {
    struct Case {
        const char* name;
        JavaValue list;
        std::size_t products;
    };
    // The last row must stay last: the checks after the loop read the products it leaves behind,
    // "a" with an offer and "b" without.
    const Case cases[] = {
        {"null list", JavaValue(), 0},
        {"empty list", List({}), 0},
        {"a null element is skipped", List({nullptr, Product("a", true)}), 1},
        {"with and without an offer", List({Product("a", true), Product("b", false)}), 2},
    };
    for (const Case& c : cases) {
        // Without the reset, products kept by an earlier row would be returned by GetProducts at
        // once, and the row's own list would not be tested there.
        GoogleInter::Reset();
        auto started = Google::OnIntializeBilling(std::vector<std::string>{"a", "b"});
        auto products = Google::GetProducts();  // joins the start under way
        Answer(kStart, "onCallback", {c.list});
        Frame();  // the products copy is taken on the main thread
        // A start succeeds when at least one product was read, so the null list and the empty list
        // both give false.
        EXPECT_EQ(started.Result(), c.products > 0) << c.name;
        EXPECT_EQ(products.Result().size(), c.products) << c.name;
    }
    auto kept = Google::GetProducts();
    const auto& products = kept.Result();
    EXPECT_EQ(*products[0].price, "NT$30");
    EXPECT_EQ(products[0].price_amount_micros, 30000000);
    EXPECT_EQ(products[0].description, std::nullopt);
    // No offer means no price text at all, whereas the micro-unit amount is a plain number and
    // falls back to 0.
    EXPECT_EQ(products[1].price, std::nullopt);
    EXPECT_EQ(products[1].price_amount_micros, 0);
    // The missing description prints as nothing after its label, so the text alone does not tell
    // it from an empty one.
    EXPECT_EQ(products[0].ToString(),
              "标题=標題,描述=,产品id=a,类型=inapp,区域符号+价格=NT$30,微单位原始价格=30000000,"
              "价格和原始价格的 ISO 4217 货币代码=TWD");
}

TEST_F(SignInTest, ProductsNeverStartedAskWithNoIdsAndAnEmptyAnswerAsksAgain) {
    // Nothing was started, so GetProducts starts billing itself. The id array is empty, which is
    // why no reflective set call is recorded.
    auto products = Google::GetProducts();
    ASSERT_EQ(m_java->CallsTo("OnIntialize").size(), 1u);
    EXPECT_TRUE(StartedIds().empty());
    auto none = Google::OnIntializeBilling(std::nullopt);  // joins, keeping no ids
    EXPECT_TRUE(GoogleInter::ProductIDs().empty());
    Answer(kStart, "onCallback", {List({})});
    Frame();
    EXPECT_TRUE(products.Result().empty());
    // An empty answer is not kept as a result: this call starts billing again and waits, which
    // accounts for the second Java call.
    EXPECT_FALSE(Google::GetProducts().IsCompleted());
    EXPECT_EQ(m_java->CallsTo("OnIntialize").size(), 2u);
}

TEST_F(SignInTest, AStartThePlugInRefusedDoesNotBlockTheNextOnes) {
    // Makes the Java call fail before any listener can be called, so no answer will ever arrive
    // for this start.
    m_java->OnStatic("com.corvan.game.GoogleInAppBilling", "OnIntialize",
                     [](auto) -> JavaValue { throw platform::java::JavaException("billing service gone"); });
    EXPECT_FALSE(Google::OnIntializeBilling(std::vector<std::string>{"a"}).Result());
    EXPECT_TRUE(log().Contains("GAME.GoogleInter.OnIntializeBilling throw exception"));
    auto products = Google::GetProducts();  // the same failure inside: still answered, and logged
    Frame();
    ASSERT_TRUE(products.IsCompleted());
    EXPECT_TRUE(products.Result().empty());
    EXPECT_TRUE(log().Contains("GoogleInter.GetProducts 失败"));
    // Replaces the throwing handler with one that accepts the call and leaves the answer open.
    m_java->OnStatic("com.corvan.game.GoogleInAppBilling", "OnIntialize", [](auto) { return JavaValue(); });
    auto again = Google::OnIntializeBilling(std::vector<std::string>{"a"});
    // Two failed calls and this one make three. A failed start still counted as under way would
    // have been joined, leaving the number at two.
    EXPECT_EQ(m_java->CallsTo("OnIntialize").size(), 3u);
    EXPECT_FALSE(again.IsCompleted());
}

TEST_F(SignInTest, APurchaseIsReadFromItsOriginalJson) {
    // One row per form of the purchase object, with the three fields expected from its JSON.
    struct Case {
        const char* name;
        JavaValue purchase;
        const char* orderId;
        std::int64_t purchaseTime;
        const char* token;
    };
    const std::string full =
        R"({"orderId":"GPA.1","packageName":"com.corvan","productId":"gem.1","purchaseTime":1767000000000,)"
        R"("purchaseState":0,"purchaseToken":"tok-secret","quantity":2,"acknowledged":true})";
    // The unparseable row breaks off inside the token on purpose, so that an error text quoting
    // its input would carry "tok-secret" into the log.
    const Case cases[] = {
        {"full", JavaObjectRef(Object({{"getOriginalJson", full}})), "GPA.1", 1767000000000, "tok-secret"},
        {"no orderId", JavaObjectRef(Object({{"getOriginalJson", std::string(R"({"purchaseToken":"t"})")}})), "", 0,
         "t"},
        {"unparseable", JavaObjectRef(Object({{"getOriginalJson", std::string("{\"purchaseToken\":\"tok-secret")}})),
         "", 0, ""},
        {"null purchase", JavaValue(), "", 0, ""},
    };
    for (const Case& c : cases) {
        auto bought = Google::LaunchBillingFlow("gem.1");
        // The two numbers differ, 1 and 7, so mixing up their order would show.
        Answer(kPurchase, "onCallback", {std::int32_t{1}, std::int32_t{7}, c.purchase});
        const auto& result = bought.Result();
        // Both codes come from the callback's own arguments and survive in all rows, even where
        // the JSON cannot be read or the purchase is null.
        EXPECT_EQ(result.code, 1) << c.name;
        EXPECT_EQ(result.response_code, 7) << c.name;
        // Fields the JSON does not supply fall back to the empty text or 0. The row without
        // orderId still yields its token "t", so one missing field does not spoil the others.
        EXPECT_EQ(result.orderId, c.orderId) << c.name;
        EXPECT_EQ(result.purchaseTime, c.purchaseTime) << c.name;
        EXPECT_EQ(result.token, c.token) << c.name;
    }
    EXPECT_TRUE(log().Contains("GoogleInter.OnLaunchBillingFlowListener.onCallback 失败"));
    EXPECT_FALSE(log().Contains("tok-secret")) << "the purchase token never reaches the log";
}

TEST_F(SignInTest, ANewPurchaseReplacesTheWaitingOneWhichFailsInsteadOfHanging) {
    auto first = Google::LaunchBillingFlow("gem.1");
    // One purchase can wait at a time. Launching gem.2 completes the gem.1 request immediately
    // with PURCHASE_NOT_RUN, before the plug-in has answered anything.
    auto second = Google::LaunchBillingFlow("gem.2");
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result().code, Google::PURCHASE_NOT_RUN);
    // The callback carries no product id, so it goes to whichever purchase is waiting, here gem.2.
    Answer(kPurchase, "onCallback", {std::int32_t{0}, std::int32_t{0}, JavaValue()});
    EXPECT_EQ(second.Result().code, 0);
    Answer(kPurchase, "onCallback", {std::int32_t{5}, std::int32_t{5}, JavaValue()});  // late: dropped
    EXPECT_EQ(second.Result().code, 0);
}

TEST_F(SignInTest, SignInPassesTheStoredClientIdAndReadsTheAccount) {
    // The ids have to be stored before Auth, which reads the client id when it is called.
    StoreIds("client-id.apps", "line-channel");
    auto signIn = Google::Auth();
    ASSERT_EQ(m_java->CallsTo("Auth").size(), 1u);
    EXPECT_EQ(std::get<std::string>(m_java->CallsTo("Auth")[0].args[0]), "client-id.apps");
    // Two getters answer null to show two different rules: the photo address becomes the empty
    // text, while the family name stays without a value.
    auto account = Object({{"getId", std::string("1098")},
                           {"getIdToken", std::string("id-token")},
                           {"getDisplayName", std::string("林小明")},
                           {"getGivenName", std::string("小明")},
                           {"getFamilyName", JavaValue()},
                           {"getPhotoUrl", JavaValue()},
                           {"getEmail", std::string("ming@example.com")}});
    // The status is not 0, yet an account comes with it; the account is read all the same.
    Answer(kAuth, "onAuthCompleted", {std::int32_t{-100099}, JavaObjectRef(account)});
    const auto& result = signIn.Result();
    EXPECT_EQ(static_cast<std::int32_t>(result.error), -100099);  // the plug-in's status, unchanged
    EXPECT_EQ(result.tokenId, "id-token");
    EXPECT_EQ(result.photoUrl, "") << "no photo: the empty text";
    EXPECT_EQ(result.familyName, std::nullopt) << "a text answered null stays none";
    EXPECT_EQ(result.email, "ming@example.com");
    EXPECT_FALSE(log().Contains("client-id.apps"));
    EXPECT_FALSE(log().Contains("id-token"));
}

TEST_F(SignInTest, WithoutAStoredIdTheSignInAsksWithAnEmptyOneAndReadsAgainNextTime) {
    // No file has been written yet, so there is no id to pass. The request still goes out to the
    // plug-in instead of failing early.
    auto first = Google::Auth();
    EXPECT_EQ(std::get<std::string>(m_java->CallsTo("Auth")[0].args[0]), "");
    StoreIds("client-id.apps", "");
    // Not finding an id the first time is not remembered, so the stored one is picked up here.
    // This call also replaces the waiting sign-in, which ends with ERROR_SIGN_IN_FAIL.
    auto second = Google::Auth();
    EXPECT_EQ(std::get<std::string>(m_java->CallsTo("Auth")[1].args[0]), "client-id.apps");
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result().error, Google::AuthResult::ErrorCode::ERROR_SIGN_IN_FAIL);
    // Status 0 with a null account still counts as success; the error comes from the status and
    // not from the account.
    Answer(kAuth, "onAuthCompleted", {std::int32_t{0}, JavaValue()});
    EXPECT_EQ(second.Result().error, Google::AuthResult::ErrorCode::SUCCESS);
    auto out = Google::SignOut();
    // With a Java side present, the sign-out waits for the plug-in's callback, unlike the
    // immediate answer given without an implementation.
    EXPECT_FALSE(out.IsCompleted());
    Answer(kAuth, "onSignOutCompleted", {});
    EXPECT_TRUE(out.IsCompleted());
}

TEST_F(SignInTest, TheLoginAnswerIsReadFromItsJson) {
    struct Case {
        const char* name;
        const char* json;
        std::int32_t code;
        const char* status;
    };
    // A missing errorCode reads as 0, and a number written as quoted text is read as that number.
    // The last row is no JSON at all but contains a token, so the log check below has something to
    // catch.
    const Case cases[] = {
        {"full", R"({"errorCode":0,"accessToken":"at","userID":"U1","statusMessage":"hi"})", 0, "hi"},
        {"no errorCode", R"({"userID":"U1"})", 0, ""},
        {"quoted code", R"({"errorCode":"-100020","errorMessage":"自动登录超时"})", -100020, ""},
        {"unparseable", R"(not json "accessToken":"at-secret")", Line::JSON_PARSE, ""},
    };
    for (const Case& c : cases) {
        // Text that cannot be parsed gives a result with JSON_PARSE and a log line; no exception
        // reaches the caller.
        const Line::LoginResult result = Line::LoginResult::FromJson(c.json);
        EXPECT_EQ(result.errorCode, c.code) << c.name;
        EXPECT_EQ(result.statusMessage, c.status) << c.name;
    }
    EXPECT_TRUE(log().Contains("line登录失败, json转换失败 : "));
    EXPECT_FALSE(log().Contains("at-secret"));
    Line::LoginResult full = Line::LoginResult::FromJson(cases[0].json);
    // The JSON carries the access token "at", but the printed form leaves that field blank, so a
    // result can be logged without exposing it.
    EXPECT_EQ(full.ToString(),
              "errorCode=0,errorMessage=,accessToken=,userID=U1,displayName=,pictureUrl=,statusMessage=hi");
}

TEST_F(SignInTest, LoginAndAutoLoginAnswerOnlyTheirOwnKind) {
    StoreIds("", "1656");
    // With 0 no time-out is armed, so the two requests below wait until they are answered or
    // replaced.
    Line::SetAutoLoginTimeOut(0);
    auto login = Line::Login();
    auto autoLogin = Line::AutoLogin();
    EXPECT_EQ(std::get<std::string>(m_java->CallsTo("Login")[0].args[0]), "1656");
    EXPECT_EQ(VORODE::GameThreadSingleton::instance().PendingDelayCount(), 0u);  // no time-out armed
    // A login answer leaves the waiting automatic login untouched, although both kinds arrive
    // through the same Java interface.
    Answer(kLine, "onLoginCompleted", {std::string(R"({"userID":"U1"})")});
    EXPECT_EQ(login.Result().userID, "U1");
    EXPECT_FALSE(autoLogin.IsCompleted());
    // A second automatic login completes the waiting one with REPLACED, so its caller is not left
    // hanging.
    auto replacing = Line::AutoLogin();
    ASSERT_TRUE(autoLogin.IsCompleted());
    EXPECT_EQ(autoLogin.Result().errorCode, LineInter::REPLACED);
    Answer(kLine, "onAutoLoginCompleted", {std::string(R"({"accessToken":"at-secret","userID":"U2"})")});
    EXPECT_EQ(replacing.Result().userID, "U2");
    // JSON that parses is logged with its access token blanked. The line ends in True for this
    // answer, which a waiting request took; the answers below come when none is waiting and end in
    // False.
    EXPECT_TRUE(log().Contains(R"(line自动登录回调 = {"accessToken":"","userID":"U2"} - True)"));
    Answer(kLine, "onAutoLoginCompleted", {std::string(R"(<"accessToken":"at-secret")")});
    // Text that does not parse cannot have its token picked out, so the log gives its length
    // instead: 1 for "<", 13 for the quoted name, 1 for the colon and 11 for the quoted token make
    // 26 bytes.
    EXPECT_TRUE(log().Contains("line自动登录回调 = [hidden: 26 bytes] - False"));
    // A null or empty answer shows as the empty text.
    Answer(kLine, "onAutoLoginCompleted", {JavaValue()});
    Answer(kLine, "onAutoLoginCompleted", {std::string()});
    const std::vector<std::string> lines = log().Texts(platform::log::Level::Info);
    // Nothing stands between "= " and " - False", hence the two spaces. The count of 2 covers the
    // null answer and the empty one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "line自动登录回调 =  - False"), 2);
    EXPECT_FALSE(log().Contains("at-secret"));
    EXPECT_FALSE(log().Contains("1656"));
}

TEST_F(SignInTest, AnAutoLoginTimesOutOnTheMainThreadAndTheLateAnswerFindsNothing) {
    // The fixture's default of 10 seconds applies here, so the request arms one delay.
    auto autoLogin = Line::AutoLogin();
    EXPECT_EQ(VORODE::GameThreadSingleton::instance().PendingDelayCount(), 1u);
    auto second = Line::AutoLogin();  // the armed time-out answers this one
    EXPECT_EQ(VORODE::GameThreadSingleton::instance().PendingDelayCount(), 1u);
    // Calls the time-out handler directly instead of waiting 10 seconds, and from another thread,
    // to show that the handler leaves completing the request to the main thread.
    std::thread delayed([] { LineInter::OnAutoLoginTimeOut(); });
    delayed.join();
    EXPECT_TRUE(log().Contains("line自动登录超时"));
    EXPECT_FALSE(second.IsCompleted());  // queued for the main thread
    // Runs the queued work, which completes the request that is waiting now: the second one, since
    // the first was already replaced.
    Frame();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result().errorCode, LineInter::AUTO_LOGIN_TIME_OUT);
    EXPECT_EQ(second.Result().errorMessage, "自动登录超时");
    // The request has been finished by the time-out, so this answer is logged and changes nothing.
    Answer(kLine, "onAutoLoginCompleted", {std::string("{}")});
    EXPECT_TRUE(log().Contains("line自动登录回调 = {} - False"));
}

TEST_F(SignInTest, AnAnswerFirstCancelsTheTimeOutAndAFailedCallLeavesNoneArmed) {
    auto autoLogin = Line::AutoLogin();
    // The answer completes the login and takes the armed delay back out, so no time-out can later
    // hit a newer request.
    Answer(kLine, "onAutoLoginCompleted", {std::string(R"({"userID":"U1"})")});
    EXPECT_EQ(autoLogin.Result().userID, "U1");
    EXPECT_EQ(VORODE::GameThreadSingleton::instance().PendingDelayCount(), 0u);
    m_java->OnStatic("com.corvan.game.Line", "AutoLogin",
                     [](auto) -> JavaValue { throw platform::java::JavaException("no LINE app"); });
    // The call throws inside the bridge, and the request ends with the code used for a function
    // that could not be run. No delay may remain, as it would later fire for a request that is
    // already over.
    auto failed = Line::AutoLogin();
    EXPECT_EQ(failed.Result().errorCode, -1000001);  // the table declined
    EXPECT_EQ(VORODE::GameThreadSingleton::instance().PendingDelayCount(), 0u);
}

TEST_F(SignInTest, AppleAnswersAsADeviceWithoutItsServices) {
    using GAME::Apple;
    // The answers wait 10 ms of wall time: a paused game (time scale 0) and a clean-up of the
    // frame scheduler hold none of them up.
    platform::clock::ManualClock clock;
    platform::clock::SetCurrent(&clock);
    // Clears the global clock on any way out of the case, including an ASSERT that returns early.
    // It is declared after the clock and so destroyed before it, which keeps the pointer from
    // outliving the object.
    struct Restore {
        ~Restore() { platform::clock::SetCurrent(nullptr); }
    } restore;
    player().SetTimeScale(0);
    auto signIn = Apple::SignIn();
    auto replacing = Apple::SignIn();
    auto autoSignIn = Apple::AutoSignIn();
    auto iap = Apple::Iap("gem.1");
    VORODE::Schedule::instance().Clean(nullptr);
    ASSERT_TRUE(signIn.IsCompleted());  // replaced: the same fixed answer, at once
    EXPECT_FALSE(replacing.IsCompleted());
    EXPECT_FALSE(iap.IsCompleted());  // no sooner than 10 ms
    // Stops one millisecond short of the 10: after 9 ms a frame must not complete the request. The
    // next step brings the total to exactly 10, which is enough.
    clock.Advance(std::chrono::milliseconds(9));
    Frame();
    EXPECT_FALSE(replacing.IsCompleted());
    clock.Advance(std::chrono::milliseconds(1));
    Frame();
    ASSERT_TRUE(replacing.IsCompleted() && autoSignIn.IsCompleted() && iap.IsCompleted());
    EXPECT_EQ(replacing.Result().ToString(), "error=UNKOWN,user=,token=");
    EXPECT_EQ(iap.Result().error, Apple::IapErrorType::NO_APPLE_PAY);
    EXPECT_TRUE(Apple::GetProducts().Result().empty());
    EXPECT_FALSE(Apple::OnInitialize(std::vector<std::string>{"gem.1"}).Result());
    // Both forms, with ids and with none, give false, and the failure is logged as an exception
    // and not passed to the caller.
    EXPECT_FALSE(Apple::OnInitialize(std::nullopt).Result());
    EXPECT_TRUE(log().Contains("GAME.AppleInter.OnInitialize throw exception"));
    // The token is set but prints as nothing, so the text of a result does not reveal it.
    Apple::SignInResult named{Apple::SignInErrorType::CANCEL, "u", "apple-token"};
    EXPECT_EQ(named.ToString(), "error=CANCEL,user=u,token=");
    // A value without a name prints as its number and neither fails nor turns into another error's
    // name.
    named.error = static_cast<Apple::SignInErrorType>(7);
    EXPECT_EQ(named.ToString(), "error=7,user=u,token=");
}

TEST_F(SignInTest, AppleProductsReadFromJsonAndPrintTheirPrice) {
    using GAME::Apple;
    // Absent fields of an Apple product read as 0 or the empty text, unlike the Google product,
    // where an absent text has no value.
    auto node = JsonTree::JsonNode::Parse(R"({"productIdentifier":"gem.1","description":"d"})");
    Apple::Product product = Apple::Product::FromJson(node);
    EXPECT_EQ(product.price, 0);
    EXPECT_EQ(product.localizedTitle, "");
    EXPECT_EQ(
        product.ToString(),
        "基本描述=d,支付id=gem.1,地区编码=,本地价格=0,语言代码=,国家代码=,货币代码=,货币符号=,本地标题=,本地描述=");
    product = Apple::Product::FromJson(JsonTree::JsonNode::Parse(R"({"price":1.5})"));
    // The price prints as 1.5 without padding zeros; the commas on both sides make the search
    // match the whole field, so 1.50 would not pass.
    EXPECT_NE(product.ToString().find(",本地价格=1.5,"), std::string::npos);
}

}  // namespace
