#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/CultureInfo.h"
#include "core/json/NumberStyles.h"
#include "core/util/DateTime.h"
#include "core/util/Decimal.h"

namespace JsonTree {

// Number, truth-value and date texts as the platform's class library reads and writes them, so
// that stored files written by either side read the same. Texts are UTF-8.
//
// Parsing follows the platform's number grammar under a number style and a culture: optional white
// space, sign (leading or trailing), parentheses, currency symbol, group separators, decimal point
// and exponent, each only where the style allows it. Integers accept a fractional part only when it
// is zero ("1.0", "1.5e1"). Floating-point texts are rounded correctly; a finite text too large for
// the type fails, a too small one gives zero; "NaN", "Infinity" and "-Infinity" (the culture's
// symbols, exact case) are read as such.
//
// Formatting writes the general form: integers in decimal; floating-point values with the fewest
// significant digits that read back to the same value, in fixed notation unless the exponent is
// below -5 or beyond the larger of the digit count and 17 (double) or 9 (float), then as
// "1.5E+20" (sign always shown, at least two exponent digits). Where a shorter digit string lies
// exactly halfway between two values and reads as this one, it is used; the platform writes one
// more digit there. Both texts read back to the same value.
class NetText {
public:
    // T is one of int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, uint8_t. An invalid
    // style combination throws ArgumentError, as the platform does.
    template <class T>
    static bool TryParseInteger(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture,
                                T& r_value);
    static bool TryParseDouble(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture,
                               double& r_value);
    static bool TryParseSingle(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture,
                               float& r_value);
    // Digits beyond what the decimal holds round half to even; trailing zeros set the scale
    // ("1.50" keeps two digits after the point).
    static bool TryParseDecimal(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture,
                                core::Decimal& r_value);
    // "true" or "false" in any letter case, white space and trailing NUL characters around them allowed.
    static bool TryParseBoolean(std::string_view r_text, bool& r_value);

    static std::string FormatInteger(std::int64_t r_value, const CultureInfo& r_culture);
    static std::string FormatInteger(std::uint64_t r_value, const CultureInfo& r_culture);
    static std::string FormatDouble(double r_value, const CultureInfo& r_culture);
    static std::string FormatSingle(float r_value, const CultureInfo& r_culture);
    // Every digit of the scale is written ("1.50"), no group separators, the culture's sign and point.
    static std::string FormatDecimal(const core::Decimal& r_value, const CultureInfo& r_culture);

    // "yyyy-MM-dd HH:mm:ss": 24-hour clock, no fraction, no zone.
    static std::string FormatDateTime(const core::DateTime& r_value);
    // The written form and its close relatives, independent of any culture: a date "yyyy-M-d" (or
    // with "/"), optionally followed by a space or "T" and a time "H:mm", "H:mm:ss" or
    // "H:mm:ss.fffffff". Anything else fails.
    static bool TryParseDateTime(std::string_view r_text, core::DateTime& r_value);

    // The text without white space (the platform's notion: Unicode White_Space) at either end.
    static std::string_view TrimWhiteSpace(std::string_view r_text);
};

}  // namespace JsonTree
