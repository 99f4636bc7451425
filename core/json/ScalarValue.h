#pragma once

#include <cstdint>
#include <variant>

#include "core/util/DateTime.h"
#include "core/util/Decimal.h"

namespace JsonTree {

// The value types the conversions know, in the order of ScalarValue's alternatives.
enum class ValueTypeId : std::uint8_t {
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Byte,
    Single,
    Double,
    Char,
    Boolean,
    DateTime,
    Decimal,
};
inline constexpr std::size_t kValueTypeCount = 13;

// One value of a known value type; a char is one UTF-16 code unit.
using ScalarValue = std::variant<std::int16_t, std::uint16_t, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t,
                                 std::uint8_t, float, double, char16_t, bool, core::DateTime, core::Decimal>;

inline ValueTypeId IdOf(const ScalarValue& r_value) { return static_cast<ValueTypeId>(r_value.index()); }

}  // namespace JsonTree
