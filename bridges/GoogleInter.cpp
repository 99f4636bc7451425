/*
 * Runs Google billing and sign-in by calling static methods of the Java plug-in with a proxy
 * listener and completing a task when that listener is called back. Each request is entered in the
 * shared State before the Java call, so a callback that comes early, or on another thread, still
 * finds it. Billing starts made while one is under way join it and share its answer, while
 * purchase, sign-in and sign-out each have a slot in which a newer request replaces the older. The
 * products of the last start are kept for GetProducts. The rows at the end offer the operations to
 * the call table.
 */
#include "bridges/GoogleInter.h"

#include <charconv>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/JavaTextArray.h"
#include "bridges/PlugIn.h"
#include "bridges/ProxyEntry.h"
#include "bridges/ReplacingSlot.h"
#include "bridges/StoredClientId.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/json/JsonNode.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

using GAMEPLATFORM::PlugIn;
using GAMEPLATFORM::ProxyEntry;
using platform::java::JavaObjectRef;
using platform::java::JavaValue;
using Product = Google::Product;
using Purchase = Google::InAppBillingResult;
using AuthResult = Google::AuthResult;

// The mutex guards the three vectors and authID; outside Reset the slots are used without it. It
// is not recursive, and a continuation may take it, as the one in GetProducts does, so sources are
// completed only after it is released.
struct State {
    std::mutex mutex;
    std::vector<std::string> productIDs;
    std::vector<Product> products;
    std::vector<core::TaskCompletionSource<bool>> starts;  // the billing start under way
    std::string authID;                                    // the sign-in client id; "" until read
    GAMEPLATFORM::ReplacingSlot<Purchase> purchase;
    GAMEPLATFORM::ReplacingSlot<AuthResult> auth;
    GAMEPLATFORM::ReplacingSlot<void> signOut;
};

State& Shared() {
    static State state;
    return state;
}

platform::java::JavaBridge& Java() { return GAMEPLATFORM::AndroidActivity::Bridge(); }

JavaValue Ask(const JavaObjectRef& r_object, std::string_view r_method, std::string_view r_signature,
              std::span<const JavaValue> r_args = {}) {
    return Java().CallMethod(r_object, r_method, r_signature, r_args);
}

// A text the Java side answers with null becomes none, which keeps it apart from "". The method
// name is passed on as the label of the value too.
std::optional<std::string> Text(const JavaObjectRef& r_object, std::string_view r_method) {
    return PlugIn::OptionalText(Ask(r_object, r_method, "()Ljava/lang/String;"), r_method);
}

std::string TextOrEmpty(const JavaObjectRef& r_object, std::string_view r_method) {
    return Text(r_object, r_method).value_or(std::string());
}

// A Java null arrives as monostate and becomes nullptr. Anything else must be an object reference,
// which Expect checks under the label r_what.
JavaObjectRef Object(const JavaValue& r_value, std::string_view r_what) {
    if (std::holds_alternative<std::monostate>(r_value)) return nullptr;
    return PlugIn::Expect<JavaObjectRef>(r_value, r_what);
}

// A callback with fewer arguments than expected reads as one with a null object, instead of
// indexing past the span.
JavaObjectRef ObjectArg(std::span<const JavaValue> r_args, std::size_t r_index) {
    return r_index < r_args.size() ? Object(r_args[r_index], "the callback's object") : nullptr;
}

// The listener behind sign-in and sign-out; a new one per request.
JavaObjectRef AuthListener() {
    return Java().NewProxy(GoogleInter::AUTH_LISTENER,
                           ProxyEntry::Make("GoogleInter.OnAuthListener", [](std::string_view r_method,
                                                                             std::span<const JavaValue> r_args) {
                               // One listener type serves both requests, so the method name
                               // decides which slot is answered. Other methods get an empty value
                               // and touch no slot.
                               if (r_method == "onAuthCompleted")
                                   GoogleInter::OnAuthCompleted(ProxyEntry::Int(r_args, 0), ObjectArg(r_args, 1));
                               else if (r_method == "onSignOutCompleted")
                                   GoogleInter::OnSignOutCompleted();
                               return JavaValue();
                           }));
}

// A missing member gives 0, but a member that is there must be an integer from its first character
// to its last and fit T. "12" gives 12; "", "12x" and, for a 32-bit T, "3000000000" throw. The
// message names the member and not its text, which belongs to the private purchase data.
template <class T>
T Number(const JsonTree::JsonNode& r_node, std::string_view r_name) {
    const JsonTree::JsonNode* member = r_node.Find(r_name);
    if (member == nullptr) return 0;
    const std::string text = member->Value();
    T value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw core::Exception("the purchase's \"" + std::string(r_name) + "\" is no integer");
    return value;
}

std::string Member(const JsonTree::JsonNode& r_node, std::string_view r_name) {
    const JsonTree::JsonNode* member = r_node.Find(r_name);
    return member != nullptr ? member->Value() : std::string();
}

}  // namespace

// Emptying starts matters for what follows: the next Start then counts as the first again and
// calls the plug-in, rather than joining an earlier one. Clearing authID makes the next Auth read
// the client id anew.
void GoogleInter::Reset() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.productIDs.clear();
    state.products.clear();
    state.starts.clear();
    state.authID.clear();
    state.purchase.Reset();
    state.auth.Reset();
    state.signOut.Reset();
}

std::vector<std::string> GoogleInter::ProductIDs() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.productIDs;
}

core::Task<bool> GoogleInter::OnIntializeBilling(const std::vector<std::string>& r_productIDs) {
    return Start(r_productIDs);
}

// Shared by OnIntializeBilling and GetProducts. Only the call that finds no start under way
// reaches the plug-in; the others return a task that the same answer completes.
core::Task<bool> GoogleInter::Start(std::vector<std::string> r_productIDs) {
    State& state = Shared();
    core::TaskCompletionSource<bool> mine;
    bool first;
    {
        std::scoped_lock lock(state.mutex);
        // The ids are kept also by a call that joins, because GetProducts starts with them when no
        // products are held.
        state.productIDs = r_productIDs;
        state.starts.push_back(mine);
        // Adding the source and looking at the size under one lock lets exactly one caller be
        // first. Of two overlapping calls the first sees size 1 and asks the plug-in, the second
        // sees 2 and returns, and OnProducts completes both.
        first = state.starts.size() == 1;
    }
    if (!first) return mine.task();
    try {
        auto listener = Java().NewProxy(
            INITIALIZE_LISTENER, ProxyEntry::Make("GoogleInter.OnIntializeBillingListener",
                                                  [](std::string_view r_method, std::span<const JavaValue> r_args) {
                                                      if (r_method == "onCallback") OnProducts(ObjectArg(r_args, 0));
                                                      return JavaValue();
                                                  }));
        // The order and types must agree with the signature text below: a string array, then the
        // listener.
        const JavaValue args[] = {GAMEPLATFORM::JavaTextArray::Make(Java(), r_productIDs), listener};
        Java().CallStatic(BILLING_CLASS, "OnIntialize",
                          "([Ljava/lang/String;Lcom/corvan/game/GoogleInAppBilling$OnIntializeBillingListener;)V",
                          args);
    } catch (...) {
        // The plug-in never got the start: the starts joined to it would wait for an answer that
        // never comes.
        std::vector<core::TaskCompletionSource<bool>> waiting;
        {
            std::scoped_lock lock(state.mutex);
            waiting.swap(state.starts);
        }
        // The first caller's own source is in this list too, but that caller gets the exception
        // instead of its task. The joined callers see false.
        for (const auto& source : waiting) source.TrySetResult(false);
        throw;
    }
    return mine.task();
}

// Answers the start under way. A null list skips the loop, so it stores no products and answers
// false, just as an empty list does.
void GoogleInter::OnProducts(const JavaObjectRef& r_products) {
    std::vector<Product> products;
    try {
        // The size is asked before each element: the plug-in's list is its own.
        for (std::int32_t i = 0; r_products; ++i) {
            if (i >= PlugIn::Expect<std::int32_t>(Ask(r_products, "size", "()I"), "size")) break;
            const JavaValue index[] = {i};
            JavaObjectRef details = Object(Ask(r_products, "get", "(I)Ljava/lang/Object;", index), "get");
            // A null element is left out, and the loop still moves on to the next index.
            if (!details) continue;
            Product product;
            product.title = Text(details, "getTitle");
            product.description = Text(details, "getDescription");
            product.productId = Text(details, "getProductId");
            product.type = Text(details, "getProductType");
            JavaObjectRef offer =
                Object(Ask(details, "getOneTimePurchaseOfferDetails",
                           "()Lcom/android/billingclient/api/ProductDetails$OneTimePurchaseOfferDetails;"),
                       "getOneTimePurchaseOfferDetails");
            // Not every product has a one-time purchase offer; a subscription has none. Such a
            // product is kept with price and currency none and 0 micros. With an offer the amount
            // is in millionths of the currency unit, so 990000 means 0.99.
            if (offer) {
                product.price = Text(offer, "getFormattedPrice");
                product.price_amount_micros =
                    PlugIn::Expect<std::int64_t>(Ask(offer, "getPriceAmountMicros", "()J"), "getPriceAmountMicros");
                product.price_currency_code = Text(offer, "getPriceCurrencyCode");
            }
            // A product is added only once all its fields are read. If the third of five fails,
            // the first two are kept, the rest are not read, and the start still answers true.
            products.push_back(std::move(product));
        }
    } catch (...) {
        // The starts still get their answer, from the products read so far.
        platform::log::Error("GoogleInter.OnIntializeBillingListener.onCallback 失败 : " +
                             core::ExceptionReport(std::current_exception()));
    }
    // Worked out before the vector is moved into the state, since a moved-from vector can't be
    // relied on for its contents.
    const bool found = !products.empty();
    std::vector<core::TaskCompletionSource<bool>> waiting;
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        // The products are stored under the same lock that takes the sources, and before any
        // source is completed, so whoever is woken by the answer finds the new list. An empty list
        // replaces an older one as well.
        state.products = std::move(products);
        waiting.swap(state.starts);
    }
    for (const auto& source : waiting) source.TrySetResult(found);
}

core::Task<std::vector<Product>> GoogleInter::GetProducts() {
    State& state = Shared();
    std::vector<std::string> ids;
    {
        std::scoped_lock lock(state.mutex);
        // Products already held are answered as a copy without asking the plug-in. An empty list
        // counts as not loaded, so each call then starts billing again, or joins the start under
        // way, with the ids last given.
        if (!state.products.empty()) return core::Task<std::vector<Product>>::FromResult(state.products);
        ids = state.productIDs;
    }
    core::TaskCompletionSource<std::vector<Product>> mine;
    core::Task<bool> started;
    try {
        started = Start(std::move(ids));
    } catch (...) {
        // The start's sources are settled; this request still answers, with the (empty) copy.
        platform::log::Error("GoogleInter.GetProducts 失败 : " + core::ExceptionReport(std::current_exception()));
        // A completed task in place of the start lets the continuation below run as usual, so the
        // caller gets a list and no exception.
        started = core::Task<bool>::FromResult(false);
    }
    // The start's true or false is ignored, as the stored products decide the answer. This is set
    // up with the mutex free, because a start that is already complete may run the continuation at
    // once, and it takes the mutex itself.
    started.ContinueWith([mine](const core::Task<bool>&) {
        std::vector<Product> copy;
        {
            State& shared = Shared();
            std::scoped_lock lock(shared.mutex);
            copy = shared.products;
        }
        mine.TrySetResult(std::move(copy));
    });
    return mine.task();
}

core::Task<Purchase> GoogleInter::LaunchBillingFlow(const std::string& r_productID) {
    Purchase replaced;
    // This goes to an older purchase still waiting when a new one takes the slot. A default record
    // would carry code 0, which callers read as success.
    replaced.code = Google::PURCHASE_NOT_RUN;
    // Stored before the Java call, so a callback made before CallStatic returns finds its source.
    auto mine = Shared().purchase.Store(replaced);
    try {
        auto listener = Java().NewProxy(
            PURCHASE_LISTENER,
            ProxyEntry::Make("GoogleInter.OnLaunchBillingFlowListener", [](std::string_view r_method,
                                                                           std::span<const JavaValue> r_args) {
                if (r_method == "onCallback")
                    OnBillingResult(ProxyEntry::Int(r_args, 0), ProxyEntry::Int(r_args, 1), ObjectArg(r_args, 2));
                return JavaValue();
            }));
        const JavaValue args[] = {r_productID, listener};
        Java().CallStatic(BILLING_CLASS, "LaunchBillingFlow",
                          "(Ljava/lang/String;Lcom/corvan/game/GoogleInAppBilling$OnLaunchBillingFlowListener;)V",
                          args);
    } catch (...) {
        // No callback will come for a launch that failed, so its source is given back to the slot
        // and the caller gets the exception instead of a task.
        Shared().purchase.GiveBack(mine, replaced);
        throw;
    }
    return mine.task();
}

void GoogleInter::OnBillingResult(std::int32_t r_code, std::int32_t r_response_code, const JavaObjectRef& r_purchase) {
    // Taking with true removes the source from the slot, unlike the sign-in callback. A repeated
    // callback finds none and returns here.
    auto source = Shared().purchase.Take(true);
    if (!source) return;
    Purchase record;
    // Both codes are set before the purchase is read, so they reach the caller even when there is
    // no purchase object or its text can't be read.
    record.code = r_code;
    record.response_code = r_response_code;
    if (r_purchase) {
        try {
            ReadPurchase(TextOrEmpty(r_purchase, "getOriginalJson"), record);
        } catch (...) {
            // The purchase text carries the purchase token: the report names no part of it.
            platform::log::Error("GoogleInter.OnLaunchBillingFlowListener.onCallback 失败 : " +
                                 core::ExceptionReport(std::current_exception()));
        }
    }
    source->TrySetResult(std::move(record));
}

// Fills the record completely or not at all; on a throw r_record stays as the caller passed it.
void GoogleInter::ReadPurchase(std::string_view r_json, Purchase& r_record) {
    // The text holds the purchase token, hence the Secret mode for the parse.
    const JsonTree::JsonNode node = JsonTree::JsonNode::Parse(r_json, JsonTree::TextPrivacy::Secret);
    if (!node.IsObject()) throw core::Exception("the purchase is no JSON object");
    // The copy carries over the code and response_code already set. With a quantity of "x" the
    // throw comes after packageName and token were read, yet neither reaches r_record.
    Purchase read = r_record;
    read.packageName = Member(node, "packageName");
    read.productId = Member(node, "productId");
    read.token = Member(node, "purchaseToken");
    read.orderId = Member(node, "orderId");
    read.purchaseTime = Number<std::int64_t>(node, "purchaseTime");
    read.purchaseState = Number<std::int32_t>(node, "purchaseState");
    read.quantity = Number<std::int32_t>(node, "quantity");
    const std::string acknowledged = Member(node, "acknowledged");
    // The flag is compared as text, in two spellings. A missing member or any other text counts as
    // not acknowledged.
    read.acknowledged = acknowledged == "true" || acknowledged == "True";
    r_record = std::move(read);
}

core::Task<AuthResult> GoogleInter::Auth() {
    State& state = Shared();
    std::string id;
    {
        std::scoped_lock lock(state.mutex);
        id = state.authID;
    }
    // The stored id is read with the mutex free and then kept for later sign-ins. An empty result
    // is not remembered as read, because "" also means not read yet, so the next Auth tries again.
    if (id.empty()) {
        id = GAMEPLATFORM::StoredClientId::Read(&IAutoScripts::GetGAID);
        std::scoped_lock lock(state.mutex);
        state.authID = id;
    }
    AuthResult replaced;
    // The default error is SUCCESS, so a sign-in replaced by a newer one needs a failure code to
    // avoid passing for a completed one.
    replaced.error = AuthResult::ErrorCode::ERROR_SIGN_IN_FAIL;
    auto mine = state.auth.Store(replaced);
    try {
        const JavaValue args[] = {id, AuthListener()};
        Java().CallStatic(AUTH_CLASS, "Auth", "(Ljava/lang/String;Lcom/corvan/game/GoogleAuth$OnListener;)V", args);
    } catch (...) {
        state.auth.GiveBack(mine, replaced);
        throw;
    }
    return mine.task();
}

void GoogleInter::OnAuthCompleted(std::int32_t r_statusCode, const JavaObjectRef& r_account) {
    // The slot keeps its source: a second answer finds it completed and changes nothing.
    auto source = Shared().auth.Take(false);
    if (!source) return;
    AuthResult result;
    // The enum has a fixed 32-bit type, so a status it doesn't list, such as 7, is still a valid
    // value and keeps its number.
    result.error = static_cast<AuthResult::ErrorCode>(r_statusCode);
    if (r_account) {
        try {
            // The fields go straight into the result, unlike a purchase. If getDisplayName fails,
            // id and tokenId stay, the later fields keep their default "", and the error still
            // holds the plug-in's status.
            result.id = Text(r_account, "getId");
            result.tokenId = Text(r_account, "getIdToken");
            result.displayName = Text(r_account, "getDisplayName");
            result.givenName = Text(r_account, "getGivenName");
            result.familyName = Text(r_account, "getFamilyName");
            // An account without a photo leaves photoUrl at "", whereas the other texts become
            // none on a Java null.
            if (JavaObjectRef photo = Object(Ask(r_account, "getPhotoUrl", "()Landroid/net/Uri;"), "getPhotoUrl"))
                result.photoUrl = Text(photo, "toString");
            result.email = Text(r_account, "getEmail");
        } catch (...) {
            platform::log::Error("GoogleInter.OnAuthListener.onAuthCompleted 失败 : " +
                                 core::ExceptionReport(std::current_exception()));
        }
    }
    source->TrySetResult(std::move(result));
}

core::Task<void> GoogleInter::SignOut() {
    // The slot has no value to give, so a replaced sign-out needs no record of its own.
    auto mine = Shared().signOut.Store();
    try {
        const JavaValue args[] = {AuthListener()};
        Java().CallStatic(AUTH_CLASS, "SignOut", "(Lcom/corvan/game/GoogleAuth$OnListener;)V", args);
    } catch (...) {
        Shared().signOut.GiveBack(mine);
        throw;
    }
    return mine.task();
}

void GoogleInter::OnSignOutCompleted() {
    if (auto source = Shared().signOut.Take(false)) source->TrySetResult();
}

namespace {

// A call-table row answers with a Value, so the task travels inside a shared pointer. T has to be
// the type that Google names in its Run call for the same operation.
template <class T>
core::Value Boxed(core::Task<T> r_task) {
    return core::Value(std::make_shared<core::Task<T>>(std::move(r_task)));
}

// The class and method texts must equal those Google passes to the table, letter for letter.
// HasJavaSide is the condition of every row here; without the row the fixed answers in Google
// apply.
const CallTableRow g_onIntializeBilling(
    "GAME.GoogleInter", "OnIntializeBilling",
    [](const core::Value&, std::span<const core::Value> r_params) {
        // None keeps no ids: the start asks with an empty array.
        auto ids = InterClassHelperAdaptor::Arg(r_params, 0).CastTexts();
        return Boxed(GoogleInter::OnIntializeBilling(ids ? *ids : std::vector<std::string>()));
    },
    &GAMEPLATFORM::HasJavaSide);
const CallTableRow g_getProducts(
    "GAME.GoogleInter", "GetProducts",
    [](const core::Value&, std::span<const core::Value>) { return Boxed(GoogleInter::GetProducts()); },
    &GAMEPLATFORM::HasJavaSide);
const CallTableRow g_launchBillingFlow(
    "GAME.GoogleInter", "LaunchBillingFlow",
    [](const core::Value&, std::span<const core::Value> r_params) {
        const std::string* id = InterClassHelperAdaptor::Arg(r_params, 0).CastText();
        // An argument that is no text becomes "", and the launch still goes to the plug-in, whose
        // callback then gives the answer.
        return Boxed(GoogleInter::LaunchBillingFlow(id != nullptr ? *id : std::string()));
    },
    &GAMEPLATFORM::HasJavaSide);
// No argument is read from the call: the client id comes from the state or from StoredClientId
// inside Auth.
const CallTableRow g_auth(
    "GAME.GoogleInter", "Auth",
    [](const core::Value&, std::span<const core::Value>) { return Boxed(GoogleInter::Auth()); },
    &GAMEPLATFORM::HasJavaSide);
const CallTableRow g_signOut(
    "GAME.GoogleInter", "SignOut",
    [](const core::Value&, std::span<const core::Value>) { return Boxed(GoogleInter::SignOut()); },
    &GAMEPLATFORM::HasJavaSide);

}  // namespace
}  // namespace GAME
