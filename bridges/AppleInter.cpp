#include "bridges/AppleInter.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "core/async/DelayScheduler.h"
#include "core/async/ThreadPool.h"

#include "bridges/ReplacingSlot.h"
#include "core/calltable/InterClassHelperAdaptor.h"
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

Apple::IapReult NoApplePay() {
    Apple::IapReult result;
    result.error = Apple::IapErrorType::NO_APPLE_PAY;
    return result;
}

template <class T>
void Answer(GAMEPLATFORM::ReplacingSlot<T>& r_slot, const T& r_answer) {
    if (auto source = r_slot.Take(false)) source->TrySetResult(r_answer);
}

// An awaited delay of wall time: the frame scheduler's time scale and its clean-ups don't hold it
// up. On the main thread the answer comes inside a frame there; elsewhere from a pool thread.
template <class T>
core::Task<void> AnswerAfterDelay(GAMEPLATFORM::ReplacingSlot<T>& r_slot, T r_answer) {
    constexpr auto delay = std::chrono::milliseconds(static_cast<int>(AppleInter::DELAY_SECONDS * 1000));
    if (core::detail::OnMainThread()) {
        co_await core::Delay(delay);
        Answer(r_slot, r_answer);
    } else {
        core::ThreadPool::Shared().Run([&r_slot, r_answer, delay] {
            std::this_thread::sleep_for(delay);
            Answer(r_slot, r_answer);
        });
    }
}

// Stores a new source and answers the one in the slot once the delay is over (the slot keeps it;
// an answer to an already completed source changes nothing).
template <class T>
core::Task<T> Delayed(GAMEPLATFORM::ReplacingSlot<T>& r_slot, T r_answer) {
    auto mine = r_slot.Store(r_answer);
    (void)AnswerAfterDelay(r_slot, std::move(r_answer));  // the routine answers the slot itself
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
