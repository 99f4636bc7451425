#pragma once

#include <stdexcept>
#include <string>

#include "platform/clr/ManagedError.h"
#include "platform/clr/ManagedRef.h"

namespace platform::clr {

// Thrown by host code that managed code called (an internal call) to raise a managed exception
// in the caller. The layer turns it into a managed exception of `type` once the host frames have
// unwound; any other C++ exception arrives as System.Exception with its what() as message.
class ManagedThrow : public std::runtime_error {
public:
    ManagedThrow(std::string r_type, const std::string& r_message);
    // Raises the error's own exception object again when it has one (a managed exception passing
    // through host code unchanged), else a new one of its type and message.
    explicit ManagedThrow(const ManagedError& r_error);

    static ManagedThrow General(const std::string& r_message) { return {"System.Exception", r_message}; }
    static ManagedThrow Argument(const std::string& r_message) { return {"System.ArgumentException", r_message}; }
    static ManagedThrow NullReference(const std::string& r_message) {
        return {"System.NullReferenceException", r_message};
    }
    static ManagedThrow InvalidCast(const std::string& r_message) { return {"System.InvalidCastException", r_message}; }
    static ManagedThrow NotSupported(const std::string& r_message) {
        return {"System.NotSupportedException", r_message};
    }
    static ManagedThrow InvalidOperation(const std::string& r_message) {
        return {"System.InvalidOperationException", r_message};
    }

    const std::string& type() const noexcept { return m_type; }
    std::string message() const { return what(); }
    const ManagedRef& exception() const noexcept { return m_exception; }

    // The managed stack at the throw, where the runtime records it (the fake does; Mono keeps it
    // in the exception object).
    const std::string& stackText() const noexcept { return m_stackText; }
    void SetStackText(std::string r_stack) { m_stackText = std::move(r_stack); }

private:
    std::string m_type;
    ManagedRef m_exception;
    std::string m_stackText;
};

}  // namespace platform::clr
