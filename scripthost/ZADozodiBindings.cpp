// Call bindings of VORODE.ZADozodi. A null text is refused in managed code, as an argument error.
#include <string>

#include "core/util/ZADozodi.h"
#include "platform/clr/InternalCallTable.h"

namespace VORODE {
namespace {

std::string Md5Text(std::string r_str) { return ZADozodi::MD5Encrypt(r_str); }

const platform::clr::InternalCallRow g_md5{"VORODE.ZADozodi::Md5Text", platform::clr::BindInternalCall<&Md5Text>()};

}  // namespace
}  // namespace VORODE
