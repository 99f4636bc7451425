#pragma once

#include <string_view>

namespace RURIZODEVU {

// Time-stamped lines to the platform log: local time as "yyyy-MM-dd HH:mm:ss.fff", two spaces,
// then the text. Callable from any thread.
class Log {
public:
    static void Info(std::string_view r_str);
    static void Error(std::string_view r_str);
};

}  // namespace RURIZODEVU
