#include "platform/clr/InternalCall.h"

namespace platform::clr::detail {

void ThrowArgumentMismatch(std::size_t r_index, std::string_view r_expected, const Value& r_given) {
    throw ManagedThrow::Argument("argument " + std::to_string(r_index) + " must be " + std::string(r_expected) +
                                 ", not " + std::string(Value::KindName(r_given.kind())));
}

void ThrowArgumentCount(std::size_t r_expected, std::size_t r_given) {
    throw ManagedThrow("System.Reflection.TargetParameterCountException",
                       "takes " + std::to_string(r_expected) + " arguments, given " + std::to_string(r_given));
}

}  // namespace platform::clr::detail
