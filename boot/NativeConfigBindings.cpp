// Call bindings of GAME.NativeConfig: the build configuration's getters by field number (the
// seed key has none: it is the host's alone).
#include <cstdint>
#include <string>

#include "boot/services/NativeConfig.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"

namespace GAME {
namespace {

bool TestMode() { return NativeConfig::IsTestMode(); }

// The field numbers are a contract with the managed callers: renumbering a case would hand them
// another field's text without an error. A number outside 0 to 6 throws instead of giving an empty
// text, which could pass for an empty setting.
std::string Text(std::int32_t r_field) {
    const NativeConfig& config = NativeConfig::instance();
    switch (r_field) {
        case 0:
            return config.seedUrl();
        case 1:
            return config.seedName();
        case 2:
            return config.scheme();
        case 3:
            return config.versionType();
        case 4:
            return config.apkVersion();
        case 5:
            return config.assetbundleFolder();
        case 6:
            return config.prefix();
        default:
            throw platform::clr::ManagedThrow::Argument("GAME.NativeConfig: no text field " + std::to_string(r_field));
    }
}

// Numbered separately from Text: 0 is the version here but the seed address there.
std::int32_t Number(std::int32_t r_field) {
    const NativeConfig& config = NativeConfig::instance();
    if (r_field == 0) return config.version();
    if (r_field == 1) return config.apkBuildNumber();
    throw platform::clr::ManagedThrow::Argument("GAME.NativeConfig: no number field " + std::to_string(r_field));
}

bool UsePdb() { return NativeConfig::instance().usePdb(); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

// The names are what managed code is bound by, so they must match its declarations exactly. Each
// function is a template argument, so changing its signature changes the binding as well.
const InternalCallRow g_rows[] = {
    {"GAME.NativeConfig::TestMode", BindInternalCall<&TestMode>()},
    {"GAME.NativeConfig::Text", BindInternalCall<&Text>()},
    {"GAME.NativeConfig::Number", BindInternalCall<&Number>()},
    {"GAME.NativeConfig::UsePdb", BindInternalCall<&UsePdb>()},
};

}  // namespace
}  // namespace GAME
