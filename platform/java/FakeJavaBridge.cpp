#include "platform/java/FakeJavaBridge.h"

namespace platform::java {
namespace {

class FakeObject final : public JavaObject {
public:
    explicit FakeObject(std::string r_interface, std::shared_ptr<ProxyHandler> r_handler = nullptr)
        : interfaceName(std::move(r_interface)), handler(std::move(r_handler)) {}
    std::string interfaceName;
    std::shared_ptr<ProxyHandler> handler;  // for a proxy
};

}  // namespace

FakeJavaBridge::FakeJavaBridge() : m_previous(Current()) { SetCurrent(this); }

FakeJavaBridge::~FakeJavaBridge() { SetCurrent(m_previous); }

JavaValue FakeJavaBridge::CallStatic(std::string_view r_class, std::string_view r_method, std::string_view r_signature,
                                     std::span<const JavaValue> r_args) {
    StaticHandler handler;
    {
        std::scoped_lock lock(m_mutex);
        m_calls.push_back(Call{std::string(r_class), std::string(r_method), std::string(r_signature),
                               std::vector<JavaValue>(r_args.begin(), r_args.end())});
        std::string key = std::string(r_class) + "." + std::string(r_method);
        if (auto found = m_handlers.find(key); found != m_handlers.end()) handler = found->second;
    }
    return handler ? handler(r_args) : JavaValue{};
}

JavaValue FakeJavaBridge::CallMethod(const JavaObjectRef& r_object, std::string_view r_method,
                                     std::string_view r_signature, std::span<const JavaValue> r_args) {
    MethodHandler handler;
    {
        std::scoped_lock lock(m_mutex);
        m_calls.push_back(Call{std::string(), std::string(r_method), std::string(r_signature),
                               std::vector<JavaValue>(r_args.begin(), r_args.end())});
        if (auto found = m_methods.find(r_method); found != m_methods.end()) handler = found->second;
        // An activity's runOnUiThread with a runnable proxy: queued for PumpUiThread, as the
        // activity's UI thread would run it.
        if (!handler && r_method == "runOnUiThread" && !r_args.empty())
            if (auto* runnable = std::get_if<JavaObjectRef>(&r_args[0]))
                if (auto* proxy = dynamic_cast<FakeObject*>(runnable->get()); proxy != nullptr && proxy->handler) {
                    m_uiWork.push_back([handler = proxy->handler] { handler->Invoke("run", {}); });
                    return JavaValue{};
                }
    }
    return handler ? handler(r_object, r_args) : JavaValue{};
}

JavaObjectRef FakeJavaBridge::NewObject(std::string_view r_class, std::string_view r_signature,
                                        std::span<const JavaValue> r_args) {
    std::scoped_lock lock(m_mutex);
    m_calls.push_back(Call{std::string(r_class), "<init>", std::string(r_signature),
                           std::vector<JavaValue>(r_args.begin(), r_args.end())});
    return std::make_shared<FakeObject>(std::string(r_class));
}

JavaValue FakeJavaBridge::GetField(const JavaObjectRef&, std::string_view r_field, std::string_view) {
    std::scoped_lock lock(m_mutex);
    auto found = m_objectFields.find(r_field);
    return found == m_objectFields.end() ? JavaValue{} : found->second;
}

void FakeJavaBridge::OnMethod(std::string r_method, MethodHandler r_handler) {
    std::scoped_lock lock(m_mutex);
    m_methods[std::move(r_method)] = std::move(r_handler);
}

void FakeJavaBridge::SetField(std::string r_field, JavaValue r_value) {
    std::scoped_lock lock(m_mutex);
    m_objectFields[std::move(r_field)] = std::move(r_value);
}

JavaValue FakeJavaBridge::GetStaticField(std::string_view r_class, std::string_view r_field, std::string_view) {
    std::scoped_lock lock(m_mutex);
    auto found = m_fields.find(std::string(r_class) + "." + std::string(r_field));
    return found == m_fields.end() ? JavaValue{} : found->second;
}

JavaObjectRef FakeJavaBridge::NewProxy(std::string_view r_interface, std::shared_ptr<ProxyHandler> r_handler) {
    std::scoped_lock lock(m_mutex);
    m_proxies.emplace_back(std::string(r_interface), r_handler);
    return std::make_shared<FakeObject>(std::string(r_interface), std::move(r_handler));
}

void FakeJavaBridge::RunOnUiThread(std::function<void()> r_work) {
    std::scoped_lock lock(m_mutex);
    m_uiWork.push_back(std::move(r_work));
}

void FakeJavaBridge::OnStatic(std::string r_class, std::string r_method, StaticHandler r_handler) {
    std::scoped_lock lock(m_mutex);
    m_handlers[r_class + "." + r_method] = std::move(r_handler);
}

void FakeJavaBridge::SetStaticField(std::string r_class, std::string r_field, JavaValue r_value) {
    std::scoped_lock lock(m_mutex);
    m_fields[r_class + "." + r_field] = std::move(r_value);
}

std::vector<FakeJavaBridge::Call> FakeJavaBridge::Calls() const {
    std::scoped_lock lock(m_mutex);
    return m_calls;
}

std::vector<FakeJavaBridge::Call> FakeJavaBridge::CallsTo(std::string_view r_method) const {
    std::scoped_lock lock(m_mutex);
    std::vector<Call> calls;
    for (const auto& call : m_calls)
        if (call.method == r_method) calls.push_back(call);
    return calls;
}

std::shared_ptr<ProxyHandler> FakeJavaBridge::LatestProxy(std::string_view r_interface) const {
    std::scoped_lock lock(m_mutex);
    for (auto it = m_proxies.rbegin(); it != m_proxies.rend(); ++it)
        if (it->first == r_interface) return it->second;
    return nullptr;
}

int FakeJavaBridge::ProxyCount(std::string_view r_interface) const {
    std::scoped_lock lock(m_mutex);
    int count = 0;
    for (const auto& proxy : m_proxies)
        if (proxy.first == r_interface) ++count;
    return count;
}

JavaValue FakeJavaBridge::InvokeProxy(std::string_view r_interface, std::string_view r_method,
                                      std::vector<JavaValue> r_args) {
    auto proxy = LatestProxy(r_interface);
    if (!proxy) throw JavaException("no proxy for " + std::string(r_interface));
    return proxy->Invoke(r_method, r_args);
}

int FakeJavaBridge::PumpUiThread() {
    std::vector<std::function<void()>> work;
    {
        std::scoped_lock lock(m_mutex);
        work.swap(m_uiWork);
    }
    for (auto& item : work) item();
    return static_cast<int>(work.size());
}

}  // namespace platform::java
