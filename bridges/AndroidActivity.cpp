#include "bridges/AndroidActivity.h"

#include <string>
#include <utility>
#include <variant>

namespace GAMEPLATFORM {

platform::java::JavaBridge& AndroidActivity::Bridge() {
    platform::java::JavaBridge* bridge = platform::java::Current();
    if (bridge == nullptr) throw platform::java::JavaException("no Java runtime in this run");
    return *bridge;
}

platform::java::JavaObjectRef AndroidActivity::Current(platform::java::JavaBridge& r_bridge) {
    platform::java::JavaValue held = r_bridge.GetStaticField(HOLDER_CLASS, FIELD, FIELD_SIGNATURE);
    auto* activity = std::get_if<platform::java::JavaObjectRef>(&held);
    if (activity == nullptr || !*activity)
        throw platform::java::JavaException("java.lang.NullPointerException: no current activity in " +
                                            std::string(HOLDER_CLASS));
    return *activity;
}

void AndroidActivity::RunOnUiThread(platform::java::JavaBridge& r_bridge,
                                    const platform::java::JavaObjectRef& r_activity, std::function<void()> r_work) {
    platform::java::JavaObjectRef runnable =
        r_bridge.NewProxy("java.lang.Runnable",
                          platform::java::MakeProxyHandler([work = std::move(r_work)](std::string_view r_method, auto) {
                              if (r_method == "run") work();
                              return platform::java::JavaValue();
                          }));
    const platform::java::JavaValue args[] = {runnable};
    r_bridge.CallMethod(r_activity, "runOnUiThread", "(Ljava/lang/Runnable;)V", args);
}

}  // namespace GAMEPLATFORM
