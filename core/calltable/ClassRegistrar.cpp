#include "core/calltable/ClassRegistrar.h"

#include <string>

namespace core::detail {
namespace {

class TargetParameterCountException final : public Exception {
public:
    using Exception::Exception;
    std::string_view TypeName() const override { return "System.Reflection.TargetParameterCountException"; }
};

}  // namespace

void CheckArgumentCount(std::size_t r_given, std::size_t r_expected) {
    if (r_given != r_expected)
        throw TargetParameterCountException("Parameter count mismatch: " + std::to_string(r_given) + " given, " +
                                            std::to_string(r_expected) + " expected.");
}

}  // namespace core::detail
