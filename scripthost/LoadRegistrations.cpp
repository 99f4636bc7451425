#include "scripthost/LoadRegistrations.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/calltable/Value.h"
#include "scripthost/HostSideObjects.h"
#include "scripthost/ScriptRegistries.h"
#include "scripthost/delegates/DelegateConvertor.h"
#include "scripthost/delegates/DelegateRegister.h"

namespace IL {

namespace {

CrossBindingStart& Start() {
    static CrossBindingStart start = nullptr;
    return start;
}

// From now on an interpreted instance of a class deriving or implementing an adapted host type
// reaches host code as its adaptor's instance object, the same one while host code holds it.
void TravelAsAdaptorObjects() {
    HostSideObjects::SetResolver(
        {[](platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_instance) -> core::Value {
             ScriptRegistries* registries = ScriptRegistries::Find(r_domain);
             if (registries == nullptr) return {};
             std::shared_ptr<AdaptorObject> object = registries->adaptorInstances().Of(r_domain, r_instance);
             return object ? core::Value(std::move(object)) : core::Value();
         },
         [](const core::Value& r_object) -> std::optional<platform::clr::ManagedRef> {
             if (std::shared_ptr<AdaptorObject> object = r_object.TryHost<AdaptorObject>())
                 if (object->ILInstance()) return object->ILInstance();
             return std::nullopt;
         }});
}

}  // namespace

void SetCrossBindingStart(CrossBindingStart r_start) { Start() = r_start; }

void RegisterCrossBindingAdaptors(platform::clr::Domain& r_domain) {
    if (CrossBindingStart start = Start()) start(r_domain);
    TravelAsAdaptorObjects();
}

void RegisterDelegateSignatures(platform::clr::Domain& r_domain) {
    ScriptBindings::DelegateRegister::Initialize(r_domain);
}

void RegisterDelegateConvertors(platform::clr::Domain& r_domain) {
    ScriptBindings::DelegateConvertor::Initialize(r_domain);
}

}  // namespace IL
