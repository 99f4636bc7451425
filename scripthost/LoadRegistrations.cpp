#include "scripthost/LoadRegistrations.h"

namespace IL {

// The registries come with their own sources; until then loading registers nothing of them.
void RegisterCrossBindingAdaptors(platform::clr::Domain&) {}
void RegisterDelegateSignatures(platform::clr::Domain&) {}
void RegisterDelegateConvertors(platform::clr::Domain&) {}

}  // namespace IL
