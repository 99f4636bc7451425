#pragma once

#include <exception>
#include <string>

namespace IL {

// The error text that managed code receives for a host outcome held as an exception.
class ExceptionText {
public:
    ExceptionText() = delete;

    // The empty text for none (success).
    static std::string Of(const std::exception_ptr& r_error);
};

}  // namespace IL
