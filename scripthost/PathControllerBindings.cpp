// Call bindings of VORODE.PathController: the storage root and the app identifier as the host
// fixed them.
#include <string>

#include "core/util/PathController.h"
#include "platform/clr/InternalCallTable.h"

namespace VORODE {
namespace {

std::string PersistentDataPath() { return PathController::persistentDataPath(); }

std::string Identifier() { return PathController::identifier(); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_persistentDataPath{"VORODE.PathController::PersistentDataPath",
                                           BindInternalCall<&PersistentDataPath>()};
const InternalCallRow g_identifier{"VORODE.PathController::Identifier", BindInternalCall<&Identifier>()};

}  // namespace
}  // namespace VORODE
