#include "core/dispatch/GameThreadByName.h"

#include <typeindex>
#include <utility>

#include "core/dispatch/GameThreadMethodArgs.h"
#include "core/dispatch/GameThreadSingleton.h"

namespace VORODE {

GameThreadByName::Handle GameThreadByName::RunOnMainThread(const core::HostClass* r_type, std::string_view r_method,
                                                           std::vector<core::Value> r_args) {
    if (r_type == nullptr) return nullptr;
    const core::HostClass::Method* method = r_type->FindStatic(r_method, core::Reach::PublicOnly);
    if (method == nullptr) return nullptr;
    return Queue(std::make_shared<GameThreadMethodArgs>(*r_type, *method, core::Value(), std::move(r_args)));
}

GameThreadByName::Handle GameThreadByName::RunOnMainThread(const core::Value& r_class, std::string_view r_method,
                                                           std::vector<core::Value> r_args) {
    const std::type_info* type = r_class.HostType();
    if (type == nullptr) return nullptr;
    const core::ClassRegistry& registry = core::ClassRegistry::Global();
    const core::HostClass* cls = registry.FindClass(std::type_index(*type));
    if (cls == nullptr) return nullptr;
    auto bound = registry.BindInstance(*cls, r_class, r_method, core::Reach::PublicOnly);
    if (!bound) return nullptr;
    return Queue(
        std::make_shared<GameThreadMethodArgs>(*cls, *bound->method, std::move(bound->target), std::move(r_args)));
}

GameThreadByName::Handle GameThreadByName::Queue(std::shared_ptr<GameThreadMethodArgs> r_call) {
    return GameThreadSingleton::instance().RunOnMainThread(
        std::shared_ptr<GameThreadMainThreadArgs>(std::move(r_call)));
}

}  // namespace VORODE
