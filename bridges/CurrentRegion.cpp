#include "bridges/CurrentRegion.h"

#include <string_view>
#include <variant>

#include "bridges/AndroidActivity.h"

namespace GAME {
namespace {

using platform::java::JavaException;
using platform::java::JavaObjectRef;
using platform::java::JavaValue;

JavaObjectRef NonNull(JavaValue r_value, std::string_view r_step) {
    auto* object = std::get_if<JavaObjectRef>(&r_value);
    if (object == nullptr || !*object)
        throw JavaException("java.lang.NullPointerException: " + std::string(r_step) + " answered null");
    return *object;
}

std::string FromLocale(std::string_view r_method) {
    platform::java::JavaBridge& java = GAMEPLATFORM::AndroidActivity::Bridge();
    JavaObjectRef activity = GAMEPLATFORM::AndroidActivity::Current(java);
    JavaObjectRef resources =
        NonNull(java.CallMethod(activity, "getResources", "()Landroid/content/res/Resources;", {}), "getResources");
    JavaObjectRef configuration =
        NonNull(java.CallMethod(resources, "getConfiguration", "()Landroid/content/res/Configuration;", {}),
                "getConfiguration");
    JavaObjectRef locale = NonNull(java.GetField(configuration, "locale", "Ljava/util/Locale;"), "locale");
    JavaValue text = java.CallMethod(locale, r_method, "()Ljava/lang/String;", {});
    auto* held = std::get_if<std::string>(&text);
    if (held == nullptr)
        throw JavaException("java.lang.NullPointerException: " + std::string(r_method) + " answered null");
    return *held;
}

}  // namespace

std::string CurrentRegion::GetCountryCode() { return FromLocale("getCountry"); }
std::string CurrentRegion::GetLanguageCode() { return FromLocale("toLanguageTag"); }

}  // namespace GAME
