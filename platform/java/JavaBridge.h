#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::java {

// A Java object held by the host (a global reference in the real bridge).
class JavaObject {
public:
    virtual ~JavaObject() = default;
};
using JavaObjectRef = std::shared_ptr<JavaObject>;

// A value passed to or returned from Java.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                               std::vector<std::uint8_t>, JavaObjectRef>;

// A Java exception that reached the host; the message is the Java side's text.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Host side of a Java interface proxy: Java calls arrive here, on the Java side's thread.
class ProxyHandler {
public:
    virtual ~ProxyHandler() = default;
    virtual JavaValue Invoke(std::string_view r_method, std::span<const JavaValue> r_args) = 0;
};

// Calls into the Java side by class and method name. Signatures are JNI method signatures, e.g.
// "(Z)V". Every call releases the local references it made, also when Java throws; a Java
// exception comes back as JavaException.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    virtual JavaValue CallStatic(std::string_view r_class, std::string_view r_method, std::string_view r_signature,
                                 std::span<const JavaValue> r_args) = 0;
    virtual JavaValue CallMethod(const JavaObjectRef& r_object, std::string_view r_method, std::string_view r_signature,
                                 std::span<const JavaValue> r_args) = 0;
    virtual JavaValue GetStaticField(std::string_view r_class, std::string_view r_field,
                                     std::string_view r_signature) = 0;
    // A new object of the class through the constructor of r_signature (its result is "V").
    virtual JavaObjectRef NewObject(std::string_view r_class, std::string_view r_signature,
                                    std::span<const JavaValue> r_args) = 0;
    virtual JavaValue GetField(const JavaObjectRef& r_object, std::string_view r_field,
                               std::string_view r_signature) = 0;
    // A new Java object implementing the interface (binary name, e.g. "a.b.C$Listener") whose calls
    // go to r_handler.
    virtual JavaObjectRef NewProxy(std::string_view r_interface, std::shared_ptr<ProxyHandler> r_handler) = 0;
    // Runs r_work on the app's UI thread.
    virtual void RunOnUiThread(std::function<void()> r_work) = 0;
};

// The process-wide bridge; nullptr when no Java side is there (a desktop run without a JVM).
JavaBridge* Current();
void SetCurrent(JavaBridge* r_bridge);

// Adapts a lambda to a ProxyHandler.
std::shared_ptr<ProxyHandler> MakeProxyHandler(
    std::function<JavaValue(std::string_view, std::span<const JavaValue>)> r_invoke);

}  // namespace platform::java
