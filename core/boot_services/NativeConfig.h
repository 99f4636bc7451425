#pragma once

#include <string>
#include <string_view>

#include "core/lifecycle/Singleton.h"

namespace GAME {

// The build configuration, as far as the framework core reads it: the version-type text and the
// test-mode flag. Loading the enciphered configuration text into the record's fields joins it
// once the configuration reader exists; until then the fields keep their defaults unless the boot
// code fills them.
class NativeConfig final : public RURIZODEVU::Singleton<NativeConfig> {
public:
    static constexpr std::string_view kFullTypeName = "GAME.NativeConfig";
    static constexpr std::string_view kTableKey = "GAME.NativeConfig";

    // Asks the call table for "GAME.NativeConfig" / "IsTestMode": true only when the table answers
    // and its answer is the boolean true. Reads no state, so it is static and safe on any thread.
    static bool IsTestMode();

    std::string versionType;  // the build's version-type text
};

}  // namespace GAME
