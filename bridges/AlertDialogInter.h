#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "bridges/AlertDialogResult.h"
#include "bridges/BusySlot.h"
#include "core/async/Task.h"
#include "core/json/JsonNode.h"
#include "platform/java/JavaBridge.h"

namespace GAMEPLATFORM {

// Shows an Android alert dialog on the activity's UI thread, one at a time: a Show while one is
// open answers POSITION at once and shows nothing. The pressed button completes the request on the
// UI thread and frees the slot. A dialog closed without a button (back key, touch outside) answers
// NEGATIVE, and one that could not be built or shown answers POSITION; both free the slot too, so
// a lost dialog never turns every later one into an unseen POSITION.
class AlertDialogInter {
public:
    static constexpr std::string_view BUILDER_CLASS = "android.app.AlertDialog$Builder";
    static constexpr std::string_view DIALOG_INTERFACE = "android.content.DialogInterface";
    static constexpr std::string_view CLICK_LISTENER = "android.content.DialogInterface$OnClickListener";
    static constexpr std::string_view CANCEL_LISTENER = "android.content.DialogInterface$OnCancelListener";

    AlertDialogInter() = delete;

    static core::Task<AlertDialogResult> Show(const std::shared_ptr<JsonTree::JsonNode>& r_arg);
    static void OnShowFinish(std::int32_t r_result);
    // "onClick"(dialog, which) of the click listener.
    static void OnClick(std::int32_t r_which);

    static bool Pending();
    static void Reset();  // a fresh process (tests)

private:
    static void OnShow(const std::shared_ptr<JsonTree::JsonNode>& r_arg);
    static void Build(const platform::java::JavaObjectRef& r_activity, const JsonTree::JsonNode& r_arg);
    static BusySlot<AlertDialogResult>& Slot();
};

}  // namespace GAMEPLATFORM
