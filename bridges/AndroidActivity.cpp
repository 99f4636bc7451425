#include "bridges/AndroidActivity.h"

#include <string>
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

}  // namespace GAMEPLATFORM
