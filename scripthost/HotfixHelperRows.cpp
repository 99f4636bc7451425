// The call-table row "GAME.HotfixHelper" / "IsHotfixType": whether the type object in the instance
// position stands for a class of the update assembly. None answers false; an object that is not a
// type object fails the row.
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/util/InvalidCastException.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostSideObjects.h"

namespace GAME {
namespace {

const CallTableRow g_isHotfixType("GAME.HotfixHelper", "IsHotfixType", [](const core::Value& r_instance, auto) {
    if (r_instance.IsNone()) return core::Value(false);
    std::optional<platform::clr::ManagedRef> object = IL::HostSideObjects::InstanceOf(r_instance);
    platform::clr::Domain& domain = IL::ClrController::appDomain();
    platform::clr::TypeHandle type = object ? domain.FromReflectionType(*object) : platform::clr::TypeHandle();
    if (!type)
        throw core::InvalidCastException("Unable to cast object of type '" + r_instance.TypeName() +
                                         "' to type 'System.Type'.");
    return core::Value(IL::ClrController::IsInterpreted(domain, type));
});

}  // namespace
}  // namespace GAME
