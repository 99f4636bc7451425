#include "scripthost/ScriptRoute.h"

#include "scripthost/ClrController.h"

namespace IL {

platform::clr::ManagedThrow ScriptRoute::Wrapped(const std::string& r_message) {
    return platform::clr::ManagedThrow::General(r_message + "\n" + ClrController::appDomain().CurrentStackText());
}

}  // namespace IL
