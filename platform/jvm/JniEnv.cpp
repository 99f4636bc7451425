/*
 * Gives native code the calling thread's JNI environment and carries text and exceptions across
 * the boundary. All threads share the VM pointer stored at start-up. A thread the JVM does not
 * know yet is attached on demand, and a thread-local object undoes that when the thread ends. Text
 * crosses as UTF-16 in both directions.
 */
#include "platform/jvm/JniEnv.h"

#include "platform/java/JavaBridge.h"
#include "platform/text/Utf16.h"

namespace platform::jvm {
namespace {

JavaVM* g_vm = nullptr;

// Detaches a thread the layer attached when the thread ends.
struct Detacher {
    // Stays false for a thread that was attached by other means, such as the one that created the
    // JVM, so that its attachment is left alone.
    bool attached = false;
    ~Detacher() {
        if (attached && g_vm != nullptr) g_vm->DetachCurrentThread();
    }
};
thread_local Detacher t_detacher;

}  // namespace

void JniEnv::SetVm(JavaVM* r_vm) { g_vm = r_vm; }

JNIEnv* JniEnv::Current() {
    if (g_vm == nullptr) throw java::JavaException("the JVM has not been started");
    JNIEnv* env = nullptr;
    jint state = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) throw java::JavaException("the JVM refused this thread");
    JavaVMAttachArgs args{JNI_VERSION_10, nullptr, nullptr};
    // The JVM does not wait for daemon threads when it shuts down, so a long-lived native thread
    // cannot hold it up.
    if (g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw java::JavaException("the JVM could not attach this thread");
    t_detacher.attached = true;
    return env;
}

void JniEnv::ThrowPending(JNIEnv* r_env) {
    jthrowable thrown = r_env->ExceptionOccurred();
    if (thrown == nullptr) return;
    // Most JNI calls, FindClass among them, may not be made while an exception is pending;
    // `thrown` still refers to the object after the clear.
    r_env->ExceptionClear();
    std::string text = "a Java exception";
    jclass throwable = r_env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable != nullptr ? r_env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString != nullptr) {
        auto described = static_cast<jstring>(r_env->CallObjectMethod(thrown, toString));
        // toString() is Java code and may throw in turn; that second exception is dropped and the
        // general text stays.
        if (r_env->ExceptionCheck()) {
            r_env->ExceptionClear();
        } else if (described != nullptr) {
            text = ReadString(r_env, described);
            r_env->DeleteLocalRef(described);
        }
    }
    // Freed by hand, because a natively attached thread has no returning Java frame to release its
    // local references.
    if (throwable != nullptr) r_env->DeleteLocalRef(throwable);
    r_env->DeleteLocalRef(thrown);
    throw java::JavaException(text);
}

// JNI's UTF functions speak modified UTF-8 (no four-byte forms); UTF-16 carries every text.
jstring JniEnv::NewString(JNIEnv* r_env, std::string_view r_utf8) {
    std::u16string text = text::Utf16::FromUtf8(r_utf8);
    jstring made = r_env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    if (made == nullptr) ThrowPending(r_env);
    return made;
}

std::string JniEnv::ReadString(JNIEnv* r_env, jstring r_string) {
    if (r_string == nullptr) return {};
    // Counts UTF-16 units, not characters: one letter and one emoji give 3.
    const jsize length = r_env->GetStringLength(r_string);
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    r_env->GetStringRegion(r_string, 0, length, reinterpret_cast<jchar*>(text.data()));
    return text::Utf16::ToUtf8(text);
}

}  // namespace platform::jvm
