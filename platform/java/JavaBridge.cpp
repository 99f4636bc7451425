#include "platform/java/JavaBridge.h"

#include <atomic>

namespace platform::java {
namespace {

std::atomic<JavaBridge*> g_bridge{nullptr};

class LambdaHandler final : public ProxyHandler {
public:
    explicit LambdaHandler(std::function<JavaValue(std::string_view, std::span<const JavaValue>)> r_invoke)
        : m_invoke(std::move(r_invoke)) {}
    JavaValue Invoke(std::string_view r_method, std::span<const JavaValue> r_args) override {
        return m_invoke ? m_invoke(r_method, r_args) : JavaValue{};
    }

private:
    std::function<JavaValue(std::string_view, std::span<const JavaValue>)> m_invoke;
};

}  // namespace

JavaBridge* Current() { return g_bridge.load(std::memory_order_acquire); }
void SetCurrent(JavaBridge* r_bridge) { g_bridge.store(r_bridge, std::memory_order_release); }

std::shared_ptr<ProxyHandler> MakeProxyHandler(
    std::function<JavaValue(std::string_view, std::span<const JavaValue>)> r_invoke) {
    return std::make_shared<LambdaHandler>(std::move(r_invoke));
}

}  // namespace platform::java
