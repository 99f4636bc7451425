#include "bridges/AppleInter.h"

#include <memory>
#include <mutex>

#include "bridges/ReplacingSlot.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/schedule/Schedule.h"
#include "core/util/Exception.h"

namespace GAME {
namespace {

struct State {
    std::mutex mutex;
    GAMEPLATFORM::ReplacingSlot<Apple::SignInResult> signIn;
    GAMEPLATFORM::ReplacingSlot<Apple::SignInResult> autoSignIn;
    GAMEPLATFORM::ReplacingSlot<Apple::IapReult> iap;
    std::vector<Apple::Product> products;  // stays empty: no store answers here
};

State& Shared() {
    static State state;
    return state;
}

const char g_owner = 0;  // the delayed answers' owner in the scheduler

Apple::IapReult NoApplePay() {
    Apple::IapReult result;
    result.error = Apple::IapErrorType::NO_APPLE_PAY;
    return result;
}

// Stores a new source and answers the one in the slot once the delay is over (the slot keeps it;
// an answer to an already completed source changes nothing).
template <class T>
core::Task<T> Delayed(GAMEPLATFORM::ReplacingSlot<T>& r_slot, T r_answer) {
    auto mine = r_slot.Store(r_answer);
    VORODE::Schedule::instance().DelayToDo(&g_owner, AppleInter::DELAY_SECONDS, [&r_slot, r_answer] {
        if (auto source = r_slot.Take(false)) source->TrySetResult(r_answer);
    });
    return mine.task();
}

}  // namespace

void AppleInter::Reset() {
    State& state = Shared();
    state.signIn.Reset();
    state.autoSignIn.Reset();
    state.iap.Reset();
    std::scoped_lock lock(state.mutex);
    state.products.clear();
}

core::Task<Apple::SignInResult> AppleInter::SignIn() { return Delayed(Shared().signIn, Apple::SignInResult()); }
core::Task<Apple::SignInResult> AppleInter::AutoSignIn() { return Delayed(Shared().autoSignIn, Apple::SignInResult()); }
core::Task<Apple::IapReult> AppleInter::Iap(const std::string&) { return Delayed(Shared().iap, NoApplePay()); }

core::Task<std::vector<Apple::Product>> AppleInter::GetProducts() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return core::Task<std::vector<Apple::Product>>::FromResult(state.products);
}

core::Task<bool> AppleInter::OnInitialize(const std::vector<std::string>&) {
    return core::Task<bool>::FromResult(false);
}

namespace {

template <class T>
core::Value Boxed(core::Task<T> r_task) {
    return core::Value(std::make_shared<core::Task<T>>(std::move(r_task)));
}

const CallTableRow g_signIn("GAME.AppleInter", "SignIn", [](const core::Value&, std::span<const core::Value>) {
    return Boxed(AppleInter::SignIn());
});
const CallTableRow g_autoSignIn("GAME.AppleInter", "AutoSignIn", [](const core::Value&, std::span<const core::Value>) {
    return Boxed(AppleInter::AutoSignIn());
});
const CallTableRow g_iap("GAME.AppleInter", "Iap", [](const core::Value&, std::span<const core::Value> r_params) {
    const std::string* id = InterClassHelperAdaptor::Arg(r_params, 0).CastText();
    return Boxed(AppleInter::Iap(id != nullptr ? *id : std::string()));
});
const CallTableRow g_getProducts("GAME.AppleInter", "GetProducts",
                                 [](const core::Value&, std::span<const core::Value>) {
                                     return Boxed(AppleInter::GetProducts());
                                 });
const CallTableRow g_onInitialize("GAME.AppleInter", "OnInitialize",
                                  [](const core::Value&, std::span<const core::Value> r_params) {
                                      auto ids = InterClassHelperAdaptor::Arg(r_params, 0).CastTexts();
                                      if (!ids) throw core::Exception("Value cannot be null. (Parameter 'collection')");
                                      return Boxed(AppleInter::OnInitialize(*ids));
                                  });

}  // namespace
}  // namespace GAME
