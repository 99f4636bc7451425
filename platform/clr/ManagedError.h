#pragma once

#include <string>

#include "platform/clr/ManagedRef.h"

namespace platform::clr {

// A managed exception that reached the host, or a call the layer refused before it ran (then
// `exception` is empty and `type` names the managed exception it stands for, for example
// "System.ArgumentException" for an argument that does not fit its parameter).
struct ManagedError {
    std::string type;  // full name of the exception's class
    std::string message;
    std::string stackText;  // the managed stack trace; it names file:line when symbols are loaded
    ManagedRef exception;   // the thrown object, when there is one

    // "type: message", then a line break and the stack text when there is one.
    std::string Text() const;
};

}  // namespace platform::clr
