#pragma once

// The JVM's JNI environment for the calling thread. Private to the layer: only its sources see
// jni.h.
#include <jni.h>

#include <string>
#include <string_view>

namespace platform::jvm {

class JniEnv {
public:
    JniEnv() = delete;

    // The calling thread's environment, attaching it (as a daemon thread, detached when the
    // thread ends) the first time. The JVM must have been started.
    static JNIEnv* Current();
    static void SetVm(JavaVM* r_vm);

    // A pending Java exception as java::JavaException (its toString()), cleared first; nothing
    // when there is none.
    static void ThrowPending(JNIEnv* r_env);

    static jstring NewString(JNIEnv* r_env, std::string_view r_utf8);
    static std::string ReadString(JNIEnv* r_env, jstring r_string);
};

// The local references made in one scope, freed when it ends.
class LocalFrame {
public:
    LocalFrame(JNIEnv* r_env, jint r_capacity) : m_env(r_env) {
        if (m_env->PushLocalFrame(r_capacity) != 0) JniEnv::ThrowPending(m_env);
    }
    ~LocalFrame() { m_env->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* m_env;
};

}  // namespace platform::jvm
