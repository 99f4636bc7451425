// Call bindings of IL.ClrController: GetIType answers the reflection type of a loaded class.
#include <string>

#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"

namespace IL {
namespace {

platform::clr::ManagedRef IType(std::string r_className) {
    const platform::clr::TypeHandle type = ClrController::GetIType(r_className);
    return type ? ClrController::appDomain().ReflectionType(type) : platform::clr::ManagedRef();
}

void Release() { ClrController::Release(); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"IL.ClrController::IType", BindInternalCall<&IType>()},
    {"IL.ClrController::Release", BindInternalCall<&Release>()},
};

}  // namespace
}  // namespace IL
