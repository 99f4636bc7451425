#include "core/calltable/InterClassHelper.h"

#include <atomic>
#include <exception>
#include <string>
#include <utility>

#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

// Set at start-up and read by callers on any thread; a caller keeps the table it read alive for
// the length of its call even if the table is replaced meanwhile.
std::atomic<std::shared_ptr<InterClassHelper::IAdaptor>> m_adaptor;

}  // namespace

void InterClassHelper::OnInitialize() { OnInitialize(core::ClassRegistry::Global()); }

void InterClassHelper::OnInitialize(const core::ClassRegistry& r_registry) {
    const core::HostClass* table = r_registry.FindClass(kAdaptorClassName, core::Reach::All);
    if (table == nullptr) return;
    const core::HostClass::Method* cache = table->FindStatic(kCacheMethodName, core::Reach::All);
    if (cache == nullptr) return;
    cache->invoke(core::Value(), {});
}

void InterClassHelper::SetAdaptor(std::shared_ptr<IAdaptor> r_adaptor) {
    m_adaptor.store(std::move(r_adaptor), std::memory_order_release);
}

InterClassHelper::Result InterClassHelper::RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                                                     const core::Value& r_instance,
                                                     std::span<const core::Value> r_params) {
    std::shared_ptr<IAdaptor> adaptor = m_adaptor.load(std::memory_order_acquire);
    if (!adaptor) return {};
    try {
        Result answer = adaptor->RunMethod(r_class_name, r_method_name, r_instance, r_params);
        if (!answer.hit) answer.result = core::Value();  // a miss carries nothing, whatever the table left
        return answer;
    } catch (...) {
        std::string heading;
        heading.reserve(r_class_name.size() + r_method_name.size() + 22);
        heading.append(r_class_name).append(".").append(r_method_name).append(" throw exception : \n");
        platform::log::Error(heading);
        platform::log::Error(core::ExceptionReport(std::current_exception()));
        return {};
    }
}

}  // namespace GAME
