#include "core/lifecycle/Log.h"

#include <string>

#include "platform/clock/Clock.h"
#include "platform/log/Log.h"

namespace RURIZODEVU {
namespace {

void WriteStamped(platform::log::Level r_level, std::string_view r_text) {
    char stamp[23];
    platform::clock::FormatLocalTime(platform::clock::Current().Now(), stamp);
    std::string line;
    line.reserve(sizeof stamp + 2 + r_text.size());
    line.append(stamp, sizeof stamp);
    line.append("  ");
    line.append(r_text);
    platform::log::Write(r_level, line);
}

}  // namespace

void Log::Info(std::string_view r_str) { WriteStamped(platform::log::Level::Info, r_str); }
void Log::Error(std::string_view r_str) { WriteStamped(platform::log::Level::Error, r_str); }

}  // namespace RURIZODEVU
