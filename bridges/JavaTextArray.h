#pragma once

#include <string>
#include <vector>

#include "platform/java/JavaBridge.h"

namespace GAMEPLATFORM {

// A Java String[] made through reflection ("java.lang.reflect.Array"), for plug-in calls that take
// one: the bridge's values carry no text arrays of their own.
class JavaTextArray {
public:
    JavaTextArray() = delete;
    static platform::java::JavaObjectRef Make(platform::java::JavaBridge& r_java,
                                              const std::vector<std::string>& r_texts);
};

}  // namespace GAMEPLATFORM
