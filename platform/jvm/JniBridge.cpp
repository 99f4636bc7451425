#include "platform/jvm/JniBridge.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/jvm/JniEnv.h"
#include "platform/log/Log.h"

namespace platform::jvm {
namespace {

using java::JavaException;
using java::JavaObjectRef;
using java::JavaValue;

// A Java object the host keeps: a global reference, released with the last holder.
class JniObject final : public java::JavaObject {
public:
    explicit JniObject(jobject r_global) : m_global(r_global) {}
    ~JniObject() override {
        try {
            JniEnv::Current()->DeleteGlobalRef(m_global);
        } catch (...) {
            // The JVM is gone with the process; nothing to release.
        }
    }
    jobject get() const { return m_global; }

private:
    jobject m_global;
};

jobject ObjectOf(const JavaObjectRef& r_ref) {
    auto* object = dynamic_cast<JniObject*>(r_ref.get());
    return object != nullptr ? object->get() : nullptr;
}

JavaObjectRef Keep(JNIEnv* r_env, jobject r_local) {
    if (r_local == nullptr) return nullptr;
    return std::make_shared<JniObject>(r_env->NewGlobalRef(r_local));
}

// "(ILjava/lang/String;[B)V" as its parameter descriptors and its return descriptor.
struct Signature {
    std::vector<std::string> parameters;
    std::string result;
};

std::string_view NextDescriptor(std::string_view r_rest) {
    std::size_t length = 0;
    while (length < r_rest.size() && r_rest[length] == '[') ++length;
    if (length == r_rest.size()) return {};
    if (r_rest[length] == 'L') {
        std::size_t end = r_rest.find(';', length);
        return end == std::string_view::npos ? std::string_view() : r_rest.substr(0, end + 1);
    }
    if (std::strchr("ZBCSIJFDV", r_rest[length]) == nullptr) return {};
    return r_rest.substr(0, length + 1);
}

Signature Parse(std::string_view r_signature) {
    Signature signature;
    auto bad = [&] { return JavaException("malformed JNI signature: " + std::string(r_signature)); };
    if (r_signature.empty() || r_signature.front() != '(') throw bad();
    std::string_view rest = r_signature.substr(1);
    while (!rest.empty() && rest.front() != ')') {
        std::string_view one = NextDescriptor(rest);
        if (one.empty() || one == "V") throw bad();
        signature.parameters.emplace_back(one);
        rest.remove_prefix(one.size());
    }
    if (rest.empty()) throw bad();
    rest.remove_prefix(1);
    std::string_view result = NextDescriptor(rest);
    if (result.empty() || result.size() != rest.size()) throw bad();
    signature.result = std::string(result);
    return signature;
}

std::string Mismatch(std::size_t r_index, const std::string& r_descriptor) {
    return "argument " + std::to_string(r_index) + " does not fit " + r_descriptor;
}

jvalue ToJava(JNIEnv* r_env, const JavaValue& r_value, const std::string& r_descriptor, std::size_t r_index) {
    jvalue out{};
    const char kind = r_descriptor.front();
    auto number = [&]() -> std::optional<double> {
        if (auto* i = std::get_if<std::int32_t>(&r_value)) return *i;
        if (auto* l = std::get_if<std::int64_t>(&r_value)) return static_cast<double>(*l);
        if (auto* f = std::get_if<float>(&r_value)) return *f;
        if (auto* d = std::get_if<double>(&r_value)) return *d;
        if (auto* b = std::get_if<bool>(&r_value)) return *b ? 1 : 0;
        return std::nullopt;
    };
    switch (kind) {
        case 'Z':
            if (auto* b = std::get_if<bool>(&r_value)) {
                out.z = *b ? JNI_TRUE : JNI_FALSE;
                return out;
            }
            throw JavaException(Mismatch(r_index, r_descriptor));
        case 'J':
            if (auto* l = std::get_if<std::int64_t>(&r_value)) {
                out.j = *l;
                return out;
            }
            [[fallthrough]];
        case 'B':
        case 'C':
        case 'S':
        case 'I':
            if (auto* i = std::get_if<std::int32_t>(&r_value)) {
                if (kind == 'J')
                    out.j = *i;
                else if (kind == 'B')
                    out.b = static_cast<jbyte>(*i);
                else if (kind == 'C')
                    out.c = static_cast<jchar>(*i);
                else if (kind == 'S')
                    out.s = static_cast<jshort>(*i);
                else
                    out.i = *i;
                return out;
            }
            throw JavaException(Mismatch(r_index, r_descriptor));
        case 'F':
        case 'D':
            if (auto value = number(); value && !std::holds_alternative<bool>(r_value)) {
                if (kind == 'F')
                    out.f = static_cast<jfloat>(*value);
                else
                    out.d = *value;
                return out;
            }
            throw JavaException(Mismatch(r_index, r_descriptor));
        default:
            break;
    }
    // References.
    if (std::holds_alternative<std::monostate>(r_value)) {
        out.l = nullptr;
    } else if (auto* text = std::get_if<std::string>(&r_value)) {
        if (r_descriptor != "Ljava/lang/String;" && r_descriptor != "Ljava/lang/Object;" &&
            r_descriptor != "Ljava/lang/CharSequence;")
            throw JavaException(Mismatch(r_index, r_descriptor));
        out.l = JniEnv::NewString(r_env, *text);
    } else if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&r_value)) {
        if (r_descriptor != "[B" && r_descriptor != "Ljava/lang/Object;")
            throw JavaException(Mismatch(r_index, r_descriptor));
        jbyteArray array = r_env->NewByteArray(static_cast<jsize>(bytes->size()));
        if (array == nullptr) JniEnv::ThrowPending(r_env);
        r_env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes->size()),
                                  reinterpret_cast<const jbyte*>(bytes->data()));
        out.l = array;
    } else if (auto* object = std::get_if<JavaObjectRef>(&r_value)) {
        out.l = ObjectOf(*object);
        if (*object && out.l == nullptr) throw JavaException(Mismatch(r_index, r_descriptor));
    } else {
        throw JavaException(Mismatch(r_index, r_descriptor));
    }
    return out;
}

std::vector<std::uint8_t> ReadBytes(JNIEnv* r_env, jbyteArray r_array) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(r_env->GetArrayLength(r_array)));
    r_env->GetByteArrayRegion(r_array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

// A reference result: texts and byte arrays by value, other objects kept; none for null.
JavaValue FromJavaObject(JNIEnv* r_env, jobject r_object, const std::string& r_descriptor) {
    if (r_object == nullptr) return {};
    if (r_descriptor == "Ljava/lang/String;") return JniEnv::ReadString(r_env, static_cast<jstring>(r_object));
    if (r_descriptor == "[B") return ReadBytes(r_env, static_cast<jbyteArray>(r_object));
    return Keep(r_env, r_object);
}

}  // namespace

struct JniBridge::Impl {
    std::mutex lookups;
    std::map<std::string, jclass, std::less<>> classes;  // global references
    std::map<std::string, jmethodID, std::less<>> methods;
    std::map<std::string, jfieldID, std::less<>> fields;

    mutable std::mutex proxies;
    std::unordered_map<jlong, std::shared_ptr<java::ProxyHandler>> handlers;
    jlong nextHandle = 1;
    jclass nativeProxy = nullptr;
    jmethodID createProxy = nullptr;

    std::mutex uiMutex;
    std::condition_variable uiWake;
    std::deque<std::function<void()>> uiWork;
    bool uiStop = false;
    std::thread ui;

    jclass Class(JNIEnv* r_env, std::string_view r_name) {
        std::scoped_lock lock(lookups);
        if (auto found = classes.find(r_name); found != classes.end()) return found->second;
        std::string internal(r_name);
        for (char& c : internal)
            if (c == '.') c = '/';
        jclass local = r_env->FindClass(internal.c_str());
        if (local == nullptr) JniEnv::ThrowPending(r_env);
        auto global = static_cast<jclass>(r_env->NewGlobalRef(local));
        r_env->DeleteLocalRef(local);
        classes.emplace(std::string(r_name), global);
        return global;
    }

    jmethodID Method(JNIEnv* r_env, jclass r_class, std::string_view r_key, std::string_view r_name,
                     std::string_view r_signature, bool r_static) {
        std::scoped_lock lock(lookups);
        if (auto found = methods.find(r_key); found != methods.end()) return found->second;
        const std::string name(r_name), signature(r_signature);
        jmethodID id = r_static ? r_env->GetStaticMethodID(r_class, name.c_str(), signature.c_str())
                                : r_env->GetMethodID(r_class, name.c_str(), signature.c_str());
        if (id == nullptr) JniEnv::ThrowPending(r_env);
        methods.emplace(std::string(r_key), id);
        return id;
    }
};

namespace {

// For the natives of the helper class, which Java threads call at any time: the cleaner's thread
// starts while the helper class is loaded, and outlives the bridge at the end of the process.
std::atomic<JniBridge::Impl*> g_impl{nullptr};

JavaValue CallWith(JNIEnv* r_env, const Signature& r_signature, jclass r_class, jobject r_object, jmethodID r_method,
                   std::span<const JavaValue> r_args) {
    if (r_args.size() != r_signature.parameters.size())
        throw JavaException("the signature takes " + std::to_string(r_signature.parameters.size()) +
                            " arguments, given " + std::to_string(r_args.size()));
    std::vector<jvalue> args;
    args.reserve(r_args.size());
    for (std::size_t i = 0; i < r_args.size(); ++i)
        args.push_back(ToJava(r_env, r_args[i], r_signature.parameters[i], i));
    const bool isStatic = r_object == nullptr;
    const jvalue* a = args.data();
    JavaValue result;
    switch (r_signature.result.front()) {
        case 'V':
            isStatic ? r_env->CallStaticVoidMethodA(r_class, r_method, a)
                     : r_env->CallVoidMethodA(r_object, r_method, a);
            break;
        case 'Z':
            result = (isStatic ? r_env->CallStaticBooleanMethodA(r_class, r_method, a)
                               : r_env->CallBooleanMethodA(r_object, r_method, a)) != JNI_FALSE;
            break;
        case 'B':
            result = static_cast<std::int32_t>(isStatic ? r_env->CallStaticByteMethodA(r_class, r_method, a)
                                                        : r_env->CallByteMethodA(r_object, r_method, a));
            break;
        case 'C':
            result = static_cast<std::int32_t>(isStatic ? r_env->CallStaticCharMethodA(r_class, r_method, a)
                                                        : r_env->CallCharMethodA(r_object, r_method, a));
            break;
        case 'S':
            result = static_cast<std::int32_t>(isStatic ? r_env->CallStaticShortMethodA(r_class, r_method, a)
                                                        : r_env->CallShortMethodA(r_object, r_method, a));
            break;
        case 'I':
            result = static_cast<std::int32_t>(isStatic ? r_env->CallStaticIntMethodA(r_class, r_method, a)
                                                        : r_env->CallIntMethodA(r_object, r_method, a));
            break;
        case 'J':
            result = static_cast<std::int64_t>(isStatic ? r_env->CallStaticLongMethodA(r_class, r_method, a)
                                                        : r_env->CallLongMethodA(r_object, r_method, a));
            break;
        case 'F':
            result = isStatic ? r_env->CallStaticFloatMethodA(r_class, r_method, a)
                              : r_env->CallFloatMethodA(r_object, r_method, a);
            break;
        case 'D':
            result = isStatic ? r_env->CallStaticDoubleMethodA(r_class, r_method, a)
                              : r_env->CallDoubleMethodA(r_object, r_method, a);
            break;
        default: {
            jobject returned = isStatic ? r_env->CallStaticObjectMethodA(r_class, r_method, a)
                                        : r_env->CallObjectMethodA(r_object, r_method, a);
            JniEnv::ThrowPending(r_env);
            return FromJavaObject(r_env, returned, r_signature.result);
        }
    }
    JniEnv::ThrowPending(r_env);
    return result;
}

// Java's boxes and objects as host values.
JavaValue FromBoxed(JNIEnv* r_env, jobject r_object) {
    if (r_object == nullptr) return {};
    auto is = [&](const char* r_class) {
        jclass type = r_env->FindClass(r_class);
        bool answer = type != nullptr && r_env->IsInstanceOf(r_object, type);
        if (type != nullptr) r_env->DeleteLocalRef(type);
        return answer;
    };
    auto unbox = [&](const char* r_class, const char* r_method, const char* r_signature) {
        jclass type = r_env->FindClass(r_class);
        jmethodID method = r_env->GetMethodID(type, r_method, r_signature);
        r_env->DeleteLocalRef(type);
        return method;
    };
    if (is("java/lang/String")) return JniEnv::ReadString(r_env, static_cast<jstring>(r_object));
    if (is("[B")) return ReadBytes(r_env, static_cast<jbyteArray>(r_object));
    if (is("java/lang/Boolean"))
        return r_env->CallBooleanMethod(r_object, unbox("java/lang/Boolean", "booleanValue", "()Z")) != JNI_FALSE;
    if (is("java/lang/Long"))
        return static_cast<std::int64_t>(
            r_env->CallLongMethod(r_object, unbox("java/lang/Number", "longValue", "()J")));
    if (is("java/lang/Float")) return r_env->CallFloatMethod(r_object, unbox("java/lang/Number", "floatValue", "()F"));
    if (is("java/lang/Double"))
        return r_env->CallDoubleMethod(r_object, unbox("java/lang/Number", "doubleValue", "()D"));
    if (is("java/lang/Integer") || is("java/lang/Short") || is("java/lang/Byte"))
        return static_cast<std::int32_t>(r_env->CallIntMethod(r_object, unbox("java/lang/Number", "intValue", "()I")));
    if (is("java/lang/Character"))
        return static_cast<std::int32_t>(
            r_env->CallCharMethod(r_object, unbox("java/lang/Character", "charValue", "()C")));
    return Keep(r_env, r_object);
}

jobject ToBoxed(JNIEnv* r_env, const JavaValue& r_value) {
    auto box = [&](const char* r_class, const char* r_signature, jvalue r_raw) {
        jclass type = r_env->FindClass(r_class);
        jmethodID valueOf = r_env->GetStaticMethodID(type, "valueOf", r_signature);
        jobject boxed = r_env->CallStaticObjectMethodA(type, valueOf, &r_raw);
        r_env->DeleteLocalRef(type);
        return boxed;
    };
    jvalue raw{};
    if (auto* b = std::get_if<bool>(&r_value)) {
        raw.z = *b ? JNI_TRUE : JNI_FALSE;
        return box("java/lang/Boolean", "(Z)Ljava/lang/Boolean;", raw);
    }
    if (auto* i = std::get_if<std::int32_t>(&r_value)) {
        raw.i = *i;
        return box("java/lang/Integer", "(I)Ljava/lang/Integer;", raw);
    }
    if (auto* l = std::get_if<std::int64_t>(&r_value)) {
        raw.j = *l;
        return box("java/lang/Long", "(J)Ljava/lang/Long;", raw);
    }
    if (auto* f = std::get_if<float>(&r_value)) {
        raw.f = *f;
        return box("java/lang/Float", "(F)Ljava/lang/Float;", raw);
    }
    if (auto* d = std::get_if<double>(&r_value)) {
        raw.d = *d;
        return box("java/lang/Double", "(D)Ljava/lang/Double;", raw);
    }
    if (auto* text = std::get_if<std::string>(&r_value)) return JniEnv::NewString(r_env, *text);
    if (std::holds_alternative<std::vector<std::uint8_t>>(r_value)) return ToJava(r_env, r_value, "[B", 0).l;
    if (auto* object = std::get_if<JavaObjectRef>(&r_value)) {
        jobject held = ObjectOf(*object);
        return held != nullptr ? r_env->NewLocalRef(held) : nullptr;
    }
    return nullptr;
}

// NativeProxy.call: a Java call of a proxied interface, on the calling Java thread.
jobject JNICALL ProxyCall(JNIEnv* r_env, jclass, jlong r_handle, jstring r_method, jobjectArray r_args) {
    std::shared_ptr<java::ProxyHandler> handler;
    if (JniBridge::Impl* impl = g_impl.load(std::memory_order_acquire)) {
        std::scoped_lock lock(impl->proxies);
        auto found = impl->handlers.find(r_handle);
        if (found != impl->handlers.end()) handler = found->second;
    }
    try {
        if (!handler) throw JavaException("the host handler of this proxy is gone");
        const std::string method = JniEnv::ReadString(r_env, r_method);
        std::vector<JavaValue> args;
        const jsize count = r_args != nullptr ? r_env->GetArrayLength(r_args) : 0;
        for (jsize i = 0; i < count; ++i) {
            jobject item = r_env->GetObjectArrayElement(r_args, i);
            args.push_back(FromBoxed(r_env, item));
            if (item != nullptr) r_env->DeleteLocalRef(item);
        }
        return ToBoxed(r_env, handler->Invoke(method, args));
    } catch (const std::exception& e) {
        // The host's failure reaches the Java caller as a Java exception.
        if (!r_env->ExceptionCheck()) {
            jclass type = r_env->FindClass("java/lang/RuntimeException");
            if (type != nullptr) r_env->ThrowNew(type, e.what());
        }
        return nullptr;
    }
}

void JNICALL ProxyRelease(JNIEnv*, jclass, jlong r_handle) {
    std::shared_ptr<java::ProxyHandler> handler;  // destroyed outside the lock
    JniBridge::Impl* impl = g_impl.load(std::memory_order_acquire);
    if (impl == nullptr) return;  // the bridge went first, its handlers with it
    std::scoped_lock lock(impl->proxies);
    if (auto found = impl->handlers.find(r_handle); found != impl->handlers.end()) {
        handler = std::move(found->second);
        impl->handlers.erase(found);
    }
}

}  // namespace

JniBridge::JniBridge() : m_impl(std::make_unique<Impl>()) {
    JNIEnv* env = JniEnv::Current();
    m_impl->nativeProxy = m_impl->Class(env, "gamehost.jvm.NativeProxy");
    JNINativeMethod natives[] = {
        {const_cast<char*>("call"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&ProxyCall)},
        {const_cast<char*>("release"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&ProxyRelease)},
    };
    if (env->RegisterNatives(m_impl->nativeProxy, natives, 2) != 0) JniEnv::ThrowPending(env);
    m_impl->createProxy =
        env->GetStaticMethodID(m_impl->nativeProxy, "create", "(Ljava/lang/String;J)Ljava/lang/Object;");
    if (m_impl->createProxy == nullptr) JniEnv::ThrowPending(env);
    g_impl.store(m_impl.get(), std::memory_order_release);
    m_impl->ui = std::thread([impl = m_impl.get()] {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(impl->uiMutex);
                impl->uiWake.wait(lock, [&] { return impl->uiStop || !impl->uiWork.empty(); });
                if (impl->uiWork.empty()) return;
                work = std::move(impl->uiWork.front());
                impl->uiWork.pop_front();
            }
            try {
                work();
            } catch (const std::exception& e) {
                platform::log::Error(std::string("UI thread work failed: ") + e.what());
            }
        }
    });
}

JniBridge::~JniBridge() {
    {
        std::scoped_lock lock(m_impl->uiMutex);
        m_impl->uiStop = true;
    }
    m_impl->uiWake.notify_all();
    if (m_impl->ui.joinable()) m_impl->ui.join();
    g_impl.store(nullptr, std::memory_order_release);
}

JavaValue JniBridge::CallStatic(std::string_view r_class, std::string_view r_method, std::string_view r_signature,
                                std::span<const JavaValue> r_args) {
    JNIEnv* env = JniEnv::Current();
    const Signature signature = Parse(r_signature);
    LocalFrame frame(env, static_cast<jint>(r_args.size() + 8));
    jclass type = m_impl->Class(env, r_class);
    const std::string key = "S " + std::string(r_class) + "." + std::string(r_method) + std::string(r_signature);
    jmethodID method = m_impl->Method(env, type, key, r_method, r_signature, true);
    return CallWith(env, signature, type, nullptr, method, r_args);
}

JavaValue JniBridge::CallMethod(const JavaObjectRef& r_object, std::string_view r_method, std::string_view r_signature,
                                std::span<const JavaValue> r_args) {
    jobject object = ObjectOf(r_object);
    if (object == nullptr) throw JavaException("no Java object to call " + std::string(r_method) + " on");
    JNIEnv* env = JniEnv::Current();
    const Signature signature = Parse(r_signature);
    LocalFrame frame(env, static_cast<jint>(r_args.size() + 8));
    jclass type = env->GetObjectClass(object);
    // Looked up per call: objects of many classes pass here, and bridge calls are not hot.
    jmethodID method = env->GetMethodID(type, std::string(r_method).c_str(), std::string(r_signature).c_str());
    if (method == nullptr) JniEnv::ThrowPending(env);
    return CallWith(env, signature, nullptr, object, method, r_args);
}

JavaValue JniBridge::GetStaticField(std::string_view r_class, std::string_view r_field, std::string_view r_signature) {
    JNIEnv* env = JniEnv::Current();
    std::string_view descriptor = NextDescriptor(r_signature);
    if (descriptor.empty() || descriptor.size() != r_signature.size() || descriptor == "V")
        throw JavaException("malformed field signature: " + std::string(r_signature));
    LocalFrame frame(env, 8);
    jclass type = m_impl->Class(env, r_class);
    jfieldID field;
    {
        const std::string key = std::string(r_class) + "." + std::string(r_field) + ":" + std::string(r_signature);
        std::scoped_lock lock(m_impl->lookups);
        auto found = m_impl->fields.find(key);
        if (found != m_impl->fields.end()) {
            field = found->second;
        } else {
            field = env->GetStaticFieldID(type, std::string(r_field).c_str(), std::string(r_signature).c_str());
            if (field == nullptr) JniEnv::ThrowPending(env);
            m_impl->fields.emplace(key, field);
        }
    }
    switch (r_signature.front()) {
        case 'Z':
            return env->GetStaticBooleanField(type, field) != JNI_FALSE;
        case 'B':
            return static_cast<std::int32_t>(env->GetStaticByteField(type, field));
        case 'C':
            return static_cast<std::int32_t>(env->GetStaticCharField(type, field));
        case 'S':
            return static_cast<std::int32_t>(env->GetStaticShortField(type, field));
        case 'I':
            return static_cast<std::int32_t>(env->GetStaticIntField(type, field));
        case 'J':
            return static_cast<std::int64_t>(env->GetStaticLongField(type, field));
        case 'F':
            return env->GetStaticFloatField(type, field);
        case 'D':
            return env->GetStaticDoubleField(type, field);
        default:
            return FromJavaObject(env, env->GetStaticObjectField(type, field), std::string(r_signature));
    }
}

JavaObjectRef JniBridge::NewObject(std::string_view r_class, std::string_view r_signature,
                                   std::span<const JavaValue> r_args) {
    JNIEnv* env = JniEnv::Current();
    const Signature signature = Parse(r_signature);
    if (signature.result != "V") throw JavaException("a constructor answers V: " + std::string(r_signature));
    if (r_args.size() != signature.parameters.size())
        throw JavaException("the constructor takes " + std::to_string(signature.parameters.size()) +
                            " arguments, given " + std::to_string(r_args.size()));
    LocalFrame frame(env, static_cast<jint>(r_args.size() + 8));
    jclass type = m_impl->Class(env, r_class);
    jmethodID constructor = env->GetMethodID(type, "<init>", std::string(r_signature).c_str());
    if (constructor == nullptr) JniEnv::ThrowPending(env);
    std::vector<jvalue> args;
    args.reserve(r_args.size());
    for (std::size_t i = 0; i < r_args.size(); ++i) args.push_back(ToJava(env, r_args[i], signature.parameters[i], i));
    jobject created = env->NewObjectA(type, constructor, args.data());
    JniEnv::ThrowPending(env);
    return Keep(env, created);
}

JavaValue JniBridge::GetField(const JavaObjectRef& r_object, std::string_view r_field, std::string_view r_signature) {
    jobject object = ObjectOf(r_object);
    if (object == nullptr) throw JavaException("no Java object to read " + std::string(r_field) + " of");
    std::string_view descriptor = NextDescriptor(r_signature);
    if (descriptor.empty() || descriptor.size() != r_signature.size() || descriptor == "V")
        throw JavaException("malformed field signature: " + std::string(r_signature));
    JNIEnv* env = JniEnv::Current();
    LocalFrame frame(env, 8);
    jclass type = env->GetObjectClass(object);
    jfieldID field = env->GetFieldID(type, std::string(r_field).c_str(), std::string(r_signature).c_str());
    if (field == nullptr) JniEnv::ThrowPending(env);
    switch (r_signature.front()) {
        case 'Z':
            return env->GetBooleanField(object, field) != JNI_FALSE;
        case 'B':
            return static_cast<std::int32_t>(env->GetByteField(object, field));
        case 'C':
            return static_cast<std::int32_t>(env->GetCharField(object, field));
        case 'S':
            return static_cast<std::int32_t>(env->GetShortField(object, field));
        case 'I':
            return static_cast<std::int32_t>(env->GetIntField(object, field));
        case 'J':
            return static_cast<std::int64_t>(env->GetLongField(object, field));
        case 'F':
            return env->GetFloatField(object, field);
        case 'D':
            return env->GetDoubleField(object, field);
        default:
            return FromJavaObject(env, env->GetObjectField(object, field), std::string(r_signature));
    }
}

JavaObjectRef JniBridge::NewProxy(std::string_view r_interface, std::shared_ptr<java::ProxyHandler> r_handler) {
    if (!r_handler) throw JavaException("no handler for a proxy of " + std::string(r_interface));
    JNIEnv* env = JniEnv::Current();
    jlong handle;
    {
        std::scoped_lock lock(m_impl->proxies);
        handle = m_impl->nextHandle++;
        m_impl->handlers.emplace(handle, std::move(r_handler));
    }
    LocalFrame frame(env, 8);
    jvalue args[2];
    args[0].l = JniEnv::NewString(env, r_interface);
    args[1].j = handle;
    jobject proxy = env->CallStaticObjectMethodA(m_impl->nativeProxy, m_impl->createProxy, args);
    if (env->ExceptionCheck() || proxy == nullptr) {
        {
            std::scoped_lock lock(m_impl->proxies);
            m_impl->handlers.erase(handle);
        }
        JniEnv::ThrowPending(env);
        throw JavaException("no proxy of " + std::string(r_interface));
    }
    return Keep(env, proxy);
}

void JniBridge::RunOnUiThread(std::function<void()> r_work) {
    if (!r_work) return;
    {
        std::scoped_lock lock(m_impl->uiMutex);
        m_impl->uiWork.push_back(std::move(r_work));
    }
    m_impl->uiWake.notify_one();
}

std::size_t JniBridge::LiveProxyHandlers() const {
    std::scoped_lock lock(m_impl->proxies);
    return m_impl->handlers.size();
}

}  // namespace platform::jvm
