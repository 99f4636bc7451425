#include "scripthost/HostSideObjects.h"

#include <memory>
#include <utility>

namespace IL {
namespace {

HostSideObjects::Resolver& Installed() {
    static HostSideObjects::Resolver resolver;
    return resolver;
}

}  // namespace

void HostSideObjects::SetResolver(Resolver r_resolver) { Installed() = std::move(r_resolver); }

core::Value HostSideObjects::Of(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_instance) {
    if (!r_instance) return {};
    if (Installed().hostSide) {
        core::Value adapted = Installed().hostSide(r_domain, r_instance);
        if (!adapted.IsNone()) return adapted;
    }
    return core::Value(std::make_shared<platform::clr::ManagedRef>(r_instance));
}

std::optional<platform::clr::ManagedRef> HostSideObjects::InstanceOf(const core::Value& r_object) {
    if (auto held = r_object.TryHost<platform::clr::ManagedRef>()) return *held;
    if (Installed().instance) return Installed().instance(r_object);
    return std::nullopt;
}

}  // namespace IL
