#include "core/schedule/ScheduleGuard.h"

#include <string>

#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace VORODE::SCHEDULE {

void LogScheduleFailure(const std::exception_ptr& r_error) {
    std::string text = core::ExceptionMessage(r_error);
    text += '\n';
    text += core::ExceptionStackTrace(r_error);
    platform::log::Error(text);
}

}  // namespace VORODE::SCHEDULE
