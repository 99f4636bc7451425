#pragma once

#include <functional>

namespace VORODE {

// Whether the build configuration runs in test mode, as the HTTP facade asks it. In the product
// the source is the build configuration (NativeConfig's IsTestMode); until one is installed the
// answer is false. Main thread.
class HttpTestMode {
public:
    static bool IsTestMode();
    // nullptr restores the default (false).
    static void SetSource(std::function<bool()> r_source);
};

}  // namespace VORODE
