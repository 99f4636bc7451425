// Call bindings of RURIZODEVU.Log: interpreted code writes the host's time-stamped lines.
#include "core/lifecycle/Log.h"
#include "platform/clr/InternalCallTable.h"

namespace RURIZODEVU {
namespace {

void Info(std::string r_str) { Log::Info(r_str); }
void Error(std::string r_str) { Log::Error(r_str); }

const platform::clr::InternalCallRow g_info{"RURIZODEVU.Log::Info", platform::clr::BindInternalCall<&Info>()};
const platform::clr::InternalCallRow g_error{"RURIZODEVU.Log::Error", platform::clr::BindInternalCall<&Error>()};

}  // namespace
}  // namespace RURIZODEVU
