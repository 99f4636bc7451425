/*
 * Starts the process's JVM under a lock and keeps the one bridge to it. The bridge pointer doubles
 * as the started flag, so a start that throws leaves it null.
 */
#include "platform/jvm/JvmRuntime.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/jvm/JniBridge.h"
#include "platform/jvm/JniEnv.h"

namespace platform::jvm {
namespace {

std::mutex g_startMutex;
std::unique_ptr<JniBridge> g_bridge;  // kept for the process: the JVM cannot be started twice

}  // namespace

java::JavaBridge& JvmRuntime::Start(const Options& r_options) {
    std::scoped_lock lock(g_startMutex);
    if (g_bridge) return *g_bridge;
    std::string classPath = GAMEHOST_JVM_CLASSES_DIR;
    // With two entries a.jar and b.jar the result is <classes dir>:a.jar:b.jar; the helper classes
    // come first and win over duplicates.
    for (const std::string& entry : r_options.classPath) classPath += ":" + entry;
    std::vector<std::string> texts = {
        "-Djava.class.path=" + classPath,
        "-Xrs",              // the host keeps SIGQUIT, SIGINT, SIGTERM, SIGHUP
        "-XX:-UsePerfData",  // no hsperfdata files under /tmp
        "-Xss1m",
    };
    std::vector<JavaVMOption> options;
    // Each option points into its string, so `texts` must stay unchanged until the JVM has been
    // created.
    for (std::string& text : texts) options.push_back(JavaVMOption{text.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the JVM does not know fails the start instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw java::JavaException("the JVM could not be started");
    // Set before the bridge exists, so JniEnv::Current works from then on.
    JniEnv::SetVm(vm);
    g_bridge = std::make_unique<JniBridge>();
    return *g_bridge;
}

bool JvmRuntime::Started() {
    std::scoped_lock lock(g_startMutex);
    return g_bridge != nullptr;
}

}  // namespace platform::jvm
