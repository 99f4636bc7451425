#pragma once

#include <string>

namespace GAME {

// Serves the call table's "GAME.NativeConfig" rows: the build configuration's JSON text and the
// test-mode flag, read from the build's stored values (a holder made for each read and disposed).
class NativeConfigInter {
public:
    NativeConfigInter() = delete;
    // "" without stored values; a blob that does not decipher throws (after the holder is disposed).
    static std::string GetValue();
    static bool IsTestMode();
};

}  // namespace GAME
