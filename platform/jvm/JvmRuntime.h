#pragma once

#include <string>
#include <vector>

#include "platform/java/JavaBridge.h"

namespace platform::jvm {

// The process's one JVM (OpenJDK 17 through JNI) behind the JavaBridge interface. A process that
// also runs the CIL runtime starts that first: the JVM is started with -Xrs and chains the signal
// handlers installed before it, so both runtimes keep their own faults.
class JvmRuntime {
public:
    JvmRuntime() = delete;

    struct Options {
        std::vector<std::string> classPath;  // besides the bridge's own helper classes
    };

    // Starts the JVM once and answers its bridge; later calls answer the same bridge and ignore
    // their options. Throws java::JavaException when the JVM cannot be started.
    static java::JavaBridge& Start(const Options& r_options = {});
    static bool Started();
};

}  // namespace platform::jvm
