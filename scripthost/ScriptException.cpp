#include "scripthost/ScriptException.h"

#include <utility>

namespace IL {

ScriptException::ScriptException(platform::clr::ManagedError r_error)
    : core::Exception(r_error.message, r_error.stackText, GivenStackTrace{}), m_error(std::move(r_error)) {}

ScriptException::ScriptException(std::string r_type, const std::string& r_message)
    : core::Exception(r_message, core::CaptureStackTrace(2), GivenStackTrace{}) {
    m_error.type = std::move(r_type);
    m_error.message = r_message;
    m_error.stackText = StackTrace();
}

}  // namespace IL
