#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

// The host's exception: a message, the stack trace captured where it was made, and an optional
// inner exception. Error lines print "message\nstack trace"; plain std::exceptions have an empty
// stack trace.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& r_message, std::exception_ptr r_inner = nullptr);

    const std::string& StackTrace() const { return m_stackTrace; }
    const std::exception_ptr& InnerException() const { return m_inner; }
    // The full type name printed in reports (e.g. "System.Exception" style names of subclasses).
    virtual std::string_view TypeName() const { return "System.Exception"; }

protected:
    // For exceptions that stand for a failure elsewhere (a managed exception that reached the
    // host) and carry that failure's own stack trace instead of the host's.
    struct GivenStackTrace {};
    Exception(const std::string& r_message, std::string r_stackTrace, GivenStackTrace);

private:
    std::string m_stackTrace;
    std::exception_ptr m_inner;
};

// Text that is not in the expected form (an invalid Base64 text).
class FormatError : public Exception {
public:
    using Exception::Exception;
    std::string_view TypeName() const override { return "System.FormatException"; }
};

// A required value is missing; the message names the parameter as the platform does.
class ArgumentNullError : public Exception {
public:
    explicit ArgumentNullError(const std::string& r_parameter)
        : Exception("Value cannot be null.\nParameter name: " + r_parameter) {}
    std::string_view TypeName() const override { return "System.ArgumentNullException"; }
};

// Text of the current thread's stack, one frame per line with its function's name where the
// executable exports it (skipping r_skip innermost frames); "" while native stack traces are off.
std::string CaptureStackTrace(int r_skip = 1);
// Native stack traces are captured by default; the player process turns them off unless its
// settings ask for them, so an expected failure reads as its message alone. Any thread.
void SetNativeStackTraces(bool r_on);
bool NativeStackTraces();

// Message and stack trace of any exception (the unknown kind gives "unknown exception" and "").
std::string ExceptionMessage(const std::exception_ptr& r_error);
std::string ExceptionStackTrace(const std::exception_ptr& r_error);
// The exception's own report: type name, ": ", message, a line break, stack trace.
std::string ExceptionReport(const std::exception_ptr& r_error);

}  // namespace core
