#include "bridges/InAppReviewInter.h"

#include <exception>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/PlugIn.h"
#include "bridges/ProxyEntry.h"
#include "core/calltable/InterClassHelperAdaptor.h"

namespace GAMEPLATFORM {

BusySlot<bool>& InAppReviewInter::Slot() {
    static BusySlot<bool> slot;
    return slot;
}

void InAppReviewInter::Reset() { Slot().Reset(); }

core::Task<bool> InAppReviewInter::Show() {
    auto mine = Slot().TryStore();
    if (!mine) return core::Task<bool>::FromResult(false);
    try {
        platform::java::JavaBridge& java = AndroidActivity::Bridge();
        auto listener = java.NewProxy(LISTENER, ProxyEntry::Make("InAppReviewInter.OnInAppReviewListener",
                                                                 [](std::string_view r_method, auto r_args) {
                                                                     if (r_method == "onCallback")
                                                                         OnShowFinish(ProxyEntry::Int(r_args, 0));
                                                                     return platform::java::JavaValue();
                                                                 }));
        const platform::java::JavaValue args[] = {listener};
        java.CallStatic(JAVA_CLASS, "Show", "(Lcom/corvan/game/InAppReview$OnListener;)V", args);
    } catch (...) {
        // A request the plug-in never got would keep the slot and wait for ever: free the slot and
        // answer false, then let the table log the failure.
        Slot().GiveBack(*mine, false);
        throw;
    }
    return mine->task();
}

void InAppReviewInter::OnShowFinish(std::int32_t r_result) { Slot().Complete(r_result != 0, false); }

namespace {

const GAME::CallTableRow g_show(
    "GAMEPLATFORM.InAppReviewInter", "Show",
    [](const core::Value&, std::span<const core::Value>) {
        return core::Value(std::make_shared<core::Task<bool>>(InAppReviewInter::Show()));
    },
    &GAMEPLATFORM::HasJavaSide);

}  // namespace
}  // namespace GAMEPLATFORM
