#include "bridges/AlertDialogInter.h"

#include <exception>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/PlugIn.h"
#include "bridges/ProxyEntry.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace GAMEPLATFORM {
namespace {

using platform::java::JavaObjectRef;
using platform::java::JavaValue;

constexpr std::string_view kBuilderOf = "Landroid/app/AlertDialog$Builder;";

JavaObjectRef AsObject(const JavaValue& r_value, std::string_view r_step) {
    auto* object = std::get_if<JavaObjectRef>(&r_value);
    if (object == nullptr || !*object)
        throw platform::java::JavaException("java.lang.NullPointerException: " + std::string(r_step) +
                                            " answered null");
    return *object;
}

}  // namespace

BusySlot<AlertDialogResult>& AlertDialogInter::Slot() {
    static BusySlot<AlertDialogResult> slot;
    return slot;
}

bool AlertDialogInter::Pending() { return Slot().Busy(); }
void AlertDialogInter::Reset() { Slot().Reset(); }

core::Task<AlertDialogResult> AlertDialogInter::Show(const std::shared_ptr<JsonTree::JsonNode>& r_arg) {
    auto mine = Slot().TryStore();
    if (!mine) return core::Task<AlertDialogResult>::FromResult(AlertDialogResult::POSITION);
    try {
        OnShow(r_arg ? r_arg : std::make_shared<JsonTree::JsonNode>(JsonTree::JsonNode::NewObject()));
    } catch (...) {
        Slot().GiveBack(*mine, AlertDialogResult::POSITION);
        throw;
    }
    return mine->task();
}

void AlertDialogInter::OnShowFinish(std::int32_t r_result) {
    AlertDialogResult result = AlertDialogResult::POSITION;
    if (r_result == 1) result = AlertDialogResult::NEGATIVE;
    if (r_result == 2) result = AlertDialogResult::NEUTRA;
    Slot().Complete(result, true);
}

void AlertDialogInter::OnClick(std::int32_t r_which) {
    platform::java::JavaBridge& java = AndroidActivity::Bridge();
    JavaValue negative = java.GetStaticField(DIALOG_INTERFACE, "BUTTON_NEGATIVE", "I");
    JavaValue neutral = java.GetStaticField(DIALOG_INTERFACE, "BUTTON_NEUTRAL", "I");
    if (negative == JavaValue(r_which))
        OnShowFinish(1);
    else if (neutral == JavaValue(r_which))
        OnShowFinish(2);
    else
        OnShowFinish(0);
}

void AlertDialogInter::OnShow(const std::shared_ptr<JsonTree::JsonNode>& r_arg) {
    if (!r_arg->Find("positive") && !r_arg->Find("negative") && !r_arg->Find("neutra"))
        r_arg->Set("positive", JsonTree::JsonNode::Text("ok"));
    platform::java::JavaBridge& java = AndroidActivity::Bridge();
    JavaObjectRef activity = AndroidActivity::Current(java);
    // The runnable reads the texts on the UI thread; the game may reuse its builder meanwhile.
    JsonTree::JsonNode texts = *r_arg;
    AndroidActivity::RunOnUiThread(java, activity, [activity, texts = std::move(texts)]() mutable {
        try {
            Build(activity, texts);
            activity.reset();
        } catch (...) {
            platform::log::Error("AlertDialogInter.OnShow 失败 : " + core::ExceptionReport(std::current_exception()));
            OnShowFinish(0);
        }
    });
}

void AlertDialogInter::Build(const platform::java::JavaObjectRef& r_activity, const JsonTree::JsonNode& r_arg) {
    platform::java::JavaBridge& java = AndroidActivity::Bridge();
    // One listener for all buttons of this dialog.
    JavaObjectRef listener = java.NewProxy(CLICK_LISTENER, ProxyEntry::Make("AlertDialogInter.OnClickListener",
                                                                            [](std::string_view r_method, auto r_args) {
                                                                                if (r_method == "onClick")
                                                                                    OnClick(ProxyEntry::Int(r_args, 1));
                                                                                return JavaValue();
                                                                            }));
    JavaObjectRef cancel = java.NewProxy(
        CANCEL_LISTENER, ProxyEntry::Make("AlertDialogInter.OnCancelListener", [](std::string_view r_method, auto) {
            if (r_method == "onCancel") OnShowFinish(1);
            return JavaValue();
        }));
    const JavaValue withActivity[] = {r_activity};
    JavaObjectRef builder = java.NewObject(BUILDER_CLASS, "(Landroid/content/Context;)V", withActivity);

    JavaObjectRef resources =
        AsObject(java.CallMethod(r_activity, "getResources", "()Landroid/content/res/Resources;", {}), "getResources");
    const JavaValue lookup[] = {std::string("app_icon"), std::string("mipmap"),
                                java.CallMethod(r_activity, "getPackageName", "()Ljava/lang/String;", {})};
    const JavaValue icon[] = {java.CallMethod(resources, "getIdentifier",
                                              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)I", lookup)};
    java.CallMethod(builder, "setIcon", std::string("(I)") + std::string(kBuilderOf), icon);

    auto text = [&](std::string_view r_key, std::string_view r_method) {
        if (const JsonTree::JsonNode* node = r_arg.Find(r_key)) {
            const JavaValue args[] = {node->Value()};
            java.CallMethod(builder, r_method, std::string("(Ljava/lang/CharSequence;)") + std::string(kBuilderOf),
                            args);
        }
    };
    text("title", "setTitle");
    text("caption", "setMessage");
    auto button = [&](std::string_view r_key, std::string_view r_method) {
        if (const JsonTree::JsonNode* node = r_arg.Find(r_key)) {
            const JavaValue args[] = {node->Value(), listener};
            java.CallMethod(builder, r_method,
                            std::string("(Ljava/lang/CharSequence;Landroid/content/DialogInterface$OnClickListener;)") +
                                std::string(kBuilderOf),
                            args);
        }
    };
    button("positive", "setPositiveButton");
    button("negative", "setNegativeButton");
    button("neutra", "setNeutralButton");
    const JavaValue onCancel[] = {cancel};
    java.CallMethod(builder, "setOnCancelListener",
                    std::string("(Landroid/content/DialogInterface$OnCancelListener;)") + std::string(kBuilderOf),
                    onCancel);

    JavaObjectRef dialog = AsObject(java.CallMethod(builder, "create", "()Landroid/app/AlertDialog;", {}), "create");
    java.CallMethod(dialog, "show", "()V", {});
}

namespace {

const GAME::CallTableRow g_show(
    "GAMEPLATFORM.AlertDialogInter", "Show",
    [](const core::Value&, std::span<const core::Value> r_params) {
        auto arg = GAME::InterClassHelperAdaptor::Arg(r_params, 0).Cast<JsonTree::JsonNode>();
        return core::Value(std::make_shared<core::Task<AlertDialogResult>>(AlertDialogInter::Show(arg)));
    },
    &GAMEPLATFORM::HasJavaSide);

}  // namespace
}  // namespace GAMEPLATFORM
