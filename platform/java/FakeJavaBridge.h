#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/java/JavaBridge.h"

namespace platform::java {

// An in-memory Java side for tests: it records every call, answers static calls from handlers the
// test installs, keeps the proxies it made so the test can call them from any thread, and runs
// UI-thread work when the test pumps it.
class FakeJavaBridge final : public JavaBridge {
public:
    struct Call {
        std::string className;  // empty for instance calls
        std::string method;
        std::string signature;
        std::vector<JavaValue> args;
    };
    using StaticHandler = std::function<JavaValue(std::span<const JavaValue>)>;
    using MethodHandler = std::function<JavaValue(const JavaObjectRef&, std::span<const JavaValue>)>;

    FakeJavaBridge();            // installs itself as the current bridge
    ~FakeJavaBridge() override;  // restores the previous bridge

    JavaValue CallStatic(std::string_view r_class, std::string_view r_method, std::string_view r_signature,
                         std::span<const JavaValue> r_args) override;
    JavaValue CallMethod(const JavaObjectRef& r_object, std::string_view r_method, std::string_view r_signature,
                         std::span<const JavaValue> r_args) override;
    JavaValue GetStaticField(std::string_view r_class, std::string_view r_field, std::string_view r_signature) override;
    JavaObjectRef NewObject(std::string_view r_class, std::string_view r_signature,
                            std::span<const JavaValue> r_args) override;
    JavaValue GetField(const JavaObjectRef& r_object, std::string_view r_field, std::string_view r_signature) override;
    JavaObjectRef NewProxy(std::string_view r_interface, std::shared_ptr<ProxyHandler> r_handler) override;
    void RunOnUiThread(std::function<void()> r_work) override;

    // Answers "class.method" calls; a handler may throw JavaException to act as a Java failure.
    void OnStatic(std::string r_class, std::string r_method, StaticHandler r_handler);
    void SetStaticField(std::string r_class, std::string r_field, JavaValue r_value);
    // Answers instance calls of the method name on any object (recorded with an empty class name);
    // unanswered ones give nothing.
    void OnMethod(std::string r_method, MethodHandler r_handler);
    // Answers instance field reads by field name.
    void SetField(std::string r_field, JavaValue r_value);

    std::vector<Call> Calls() const;
    std::vector<Call> CallsTo(std::string_view r_method) const;
    // The newest proxy made for the interface, or nullptr.
    std::shared_ptr<ProxyHandler> LatestProxy(std::string_view r_interface) const;
    int ProxyCount(std::string_view r_interface) const;
    // Calls the newest proxy for the interface, as Java would, on the calling thread.
    JavaValue InvokeProxy(std::string_view r_interface, std::string_view r_method, std::vector<JavaValue> r_args = {});
    // Runs the UI-thread work queued so far; returns how many ran.
    int PumpUiThread();

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::map<std::string, StaticHandler, std::less<>> m_handlers;
    std::map<std::string, JavaValue, std::less<>> m_fields;
    std::map<std::string, MethodHandler, std::less<>> m_methods;
    std::map<std::string, JavaValue, std::less<>> m_objectFields;
    std::vector<std::pair<std::string, std::shared_ptr<ProxyHandler>>> m_proxies;
    std::vector<std::function<void()>> m_uiWork;
    JavaBridge* m_previous;
};

}  // namespace platform::java
