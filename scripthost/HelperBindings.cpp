// Call bindings of IL.Helper's component lookups (Helper.h). A failure reaches the interpreted
// caller as it was thrown.
#include <cstdint>

#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/ClrController.h"
#include "scripthost/Helper.h"
#include "scripthost/ManagedSceneObject.h"

namespace IL {
namespace {

using platform::clr::ManagedRef;
using platform::clr::TypeHandle;
using platform::clr::Value;
using platform::engine::SceneObject;

ManagedRef Answer(const Value& r_found) {
    const ManagedRef* object = r_found.TryObject();
    return object != nullptr ? *object : ManagedRef();
}

ManagedRef Find(std::int64_t r_gameObject, ManagedRef r_wanted, std::int32_t r_function, bool r_single,
                bool r_byHandle) {
    SceneObject& object = ManagedSceneObject::Require(r_gameObject);
    if (r_byHandle) {
        const TypeHandle type = r_wanted ? ClrController::appDomain().FromReflectionType(r_wanted) : TypeHandle();
        if (!type) throw platform::clr::ManagedThrow::Argument("a component lookup needs a type");
        switch (r_function) {
            case 1:
                return Answer(r_single ? Helper::GetComponentInChildrenT(object, type)
                                       : Helper::GetComponentsInChildrenT(object, type));
            case 2:
                return Answer(r_single ? Helper::GetComponentInParentT(object, type)
                                       : Helper::GetComponentsInParentT(object, type));
            default:
                return Answer(r_single ? Helper::GetComponentT(object, type) : Helper::GetComponentsT(object, type));
        }
    }
    const Value wanted = Value(r_wanted);
    switch (r_function) {
        case 1:
            return Answer(r_single ? Helper::GetComponentInChildrenType(object, wanted)
                                   : Helper::GetComponentsInChildrenType(object, wanted));
        case 2:
            return Answer(r_single ? Helper::GetComponentInParentType(object, wanted)
                                   : Helper::GetComponentsInParentType(object, wanted));
        default:
            return Answer(r_single ? Helper::GetComponentType(object, wanted)
                                   : Helper::GetComponentsType(object, wanted));
    }
}

const platform::clr::InternalCallRow g_row{"IL.Helper::Find", platform::clr::BindInternalCall<&Find>()};

}  // namespace
}  // namespace IL
