#include "bridges/ToastInter.h"

#include <exception>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/PlugIn.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace GAMEPLATFORM {

using platform::java::JavaObjectRef;
using platform::java::JavaValue;

void ToastInter::Show(const std::string& r_context) {
    platform::java::JavaBridge& java = AndroidActivity::Bridge();
    AndroidActivity::RunOnUiThread(java, AndroidActivity::Current(java), [r_context] {
        try {
            platform::java::JavaBridge& ui = AndroidActivity::Bridge();
            JavaObjectRef activity = AndroidActivity::Current(ui);
            JavaValue context = ui.CallMethod(activity, "getApplicationContext", "()Landroid/content/Context;", {});
            const JavaValue args[] = {context, r_context, ui.GetStaticField(TOAST_CLASS, "LENGTH_LONG", "I")};
            JavaValue toast =
                ui.CallStatic(TOAST_CLASS, "makeText",
                              "(Landroid/content/Context;Ljava/lang/CharSequence;I)Landroid/widget/Toast;", args);
            auto* made = std::get_if<JavaObjectRef>(&toast);
            if (made == nullptr || !*made)
                throw platform::java::JavaException("java.lang.NullPointerException: makeText answered null");
            ui.CallMethod(*made, "show", "()V", {});
        } catch (...) {
            platform::log::Error("ToastInter.Show 失败 : " + core::ExceptionReport(std::current_exception()));
        }
    });
}

namespace {

const GAME::CallTableRow g_show(
    "GAMEPLATFORM.ToastInter", "Show",
    [](const core::Value& r_instance, std::span<const core::Value>) {
        const std::string* text = r_instance.CastText();
        ToastInter::Show(text != nullptr ? *text : std::string());
        return core::Value();
    },
    &GAMEPLATFORM::HasJavaSide);

}  // namespace
}  // namespace GAMEPLATFORM
