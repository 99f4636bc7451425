#pragma once

#include <string>

namespace GAME {

// The country and language of the device's current locale, asked of the activity each time.
// Without a Java side, or when a step answers nothing, the Java failure reaches the caller.
class CurrentRegion {
public:
    CurrentRegion() = delete;
    static std::string GetCountryCode();
    static std::string GetLanguageCode();
};

}  // namespace GAME
