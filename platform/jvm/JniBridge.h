#pragma once

#include <memory>

#include "platform/java/JavaBridge.h"

namespace platform::jvm {

// JavaBridge over JNI. Classes and method ids are looked up once and kept; every call runs in a
// local frame of its own, so it leaves no local reference behind, also when Java throws. Java
// objects the host keeps are global references, released when the last host holder goes.
// Proxies are java.lang.reflect.Proxy instances whose handler calls back into the host; their
// host handler lives as long as the Java proxy. Any thread (threads are attached on first use).
class JniBridge final : public java::JavaBridge {
public:
    // The JVM must be running with the layer's helper classes on its class path.
    JniBridge();
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    java::JavaValue CallStatic(std::string_view r_class, std::string_view r_method, std::string_view r_signature,
                               std::span<const java::JavaValue> r_args) override;
    java::JavaValue CallMethod(const java::JavaObjectRef& r_object, std::string_view r_method,
                               std::string_view r_signature, std::span<const java::JavaValue> r_args) override;
    java::JavaValue GetStaticField(std::string_view r_class, std::string_view r_field,
                                   std::string_view r_signature) override;
    java::JavaObjectRef NewObject(std::string_view r_class, std::string_view r_signature,
                                  std::span<const java::JavaValue> r_args) override;
    java::JavaValue GetField(const java::JavaObjectRef& r_object, std::string_view r_field,
                             std::string_view r_signature) override;
    java::JavaObjectRef NewProxy(std::string_view r_interface, std::shared_ptr<java::ProxyHandler> r_handler) override;
    // The bridge's UI thread runs the work in order; what it throws is logged.
    void RunOnUiThread(std::function<void()> r_work) override;

    // Host handlers of proxies Java still holds (tests).
    std::size_t LiveProxyHandlers() const;

    // What the bridge keeps; defined in its source only (the helper class's natives reach it).
    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::jvm
