#include "bridges/JavaTextArray.h"

#include <cstdint>
#include <variant>

namespace GAMEPLATFORM {

platform::java::JavaObjectRef JavaTextArray::Make(platform::java::JavaBridge& r_java,
                                                  const std::vector<std::string>& r_texts) {
    using platform::java::JavaValue;
    const JavaValue name[] = {std::string("java.lang.String")};
    JavaValue type = r_java.CallStatic("java.lang.Class", "forName", "(Ljava/lang/String;)Ljava/lang/Class;", name);
    const JavaValue shape[] = {type, static_cast<std::int32_t>(r_texts.size())};
    JavaValue array =
        r_java.CallStatic("java.lang.reflect.Array", "newInstance", "(Ljava/lang/Class;I)Ljava/lang/Object;", shape);
    for (std::size_t i = 0; i < r_texts.size(); ++i) {
        const JavaValue element[] = {array, static_cast<std::int32_t>(i), r_texts[i]};
        r_java.CallStatic("java.lang.reflect.Array", "set", "(Ljava/lang/Object;ILjava/lang/Object;)V", element);
    }
    auto* held = std::get_if<platform::java::JavaObjectRef>(&array);
    return held != nullptr ? *held : nullptr;
}

}  // namespace GAMEPLATFORM
