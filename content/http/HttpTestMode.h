#pragma once

#include <functional>

namespace VORODE {

// Whether the build configuration runs in test mode, as the HTTP facade asks it: the build
// configuration's answer (NativeConfig::IsTestMode) unless a test installs a source of its own.
class HttpTestMode {
public:
    static bool IsTestMode();
    // nullptr restores the build configuration's answer.
    static void SetSource(std::function<bool()> r_source);
};

}  // namespace VORODE
