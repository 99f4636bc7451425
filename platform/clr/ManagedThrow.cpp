#include "platform/clr/ManagedThrow.h"

namespace platform::clr {

ManagedThrow::ManagedThrow(std::string r_type, const std::string& r_message)
    : std::runtime_error(r_message), m_type(std::move(r_type)) {}

ManagedThrow::ManagedThrow(const ManagedError& r_error)
    : std::runtime_error(r_error.message),
      m_type(r_error.type),
      m_exception(r_error.exception),
      m_stackText(r_error.stackText) {}

}  // namespace platform::clr
