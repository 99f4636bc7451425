#include "core/json/NetText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

#include "core/json/JsonErrors.h"

namespace JsonTree {

namespace {

// ---- White space -------------------------------------------------------------------------------

bool IsWhite(char r_c) { return r_c == ' ' || (r_c >= '\t' && r_c <= '\r'); }

bool IsUnicodeWhiteSpace(char32_t r_cp) {
    return (r_cp >= 0x09 && r_cp <= 0x0D) || r_cp == 0x20 || r_cp == 0x85 || r_cp == 0xA0 || r_cp == 0x1680 ||
           (r_cp >= 0x2000 && r_cp <= 0x200A) || r_cp == 0x2028 || r_cp == 0x2029 || r_cp == 0x202F || r_cp == 0x205F ||
           r_cp == 0x3000;
}

// Length of the white-space character at the start of r_text, or 0. Broken UTF-8 is never white.
std::size_t WhiteSpaceAtStart(std::string_view r_text) {
    if (r_text.empty()) return 0;
    const auto byte = [&r_text](std::size_t r_i) { return static_cast<unsigned char>(r_text[r_i]); };
    const auto continuation = [&](std::size_t r_i) { return (byte(r_i) & 0xC0) == 0x80; };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return IsUnicodeWhiteSpace(b0) ? 1 : 0;
    if ((b0 & 0xE0) == 0xC0 && r_text.size() >= 2 && continuation(1)) {
        const char32_t cp = ((b0 & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        return IsUnicodeWhiteSpace(cp) ? 2 : 0;
    }
    if ((b0 & 0xF0) == 0xE0 && r_text.size() >= 3 && continuation(1) && continuation(2)) {
        const char32_t cp = ((b0 & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        return IsUnicodeWhiteSpace(cp) ? 3 : 0;
    }
    return 0;
}

// Length of the white-space character at the end of r_text, or 0.
std::size_t WhiteSpaceAtEnd(std::string_view r_text) {
    std::size_t start = r_text.size();
    for (int back = 0; back < 3 && start > 0; ++back) {
        --start;
        if ((static_cast<unsigned char>(r_text[start]) & 0xC0) != 0x80) break;
    }
    const std::size_t length = WhiteSpaceAtStart(r_text.substr(start));
    return start + length == r_text.size() ? length : 0;
}

// ---- The number grammar ------------------------------------------------------------------------

constexpr int kIntegerMaxDigits = 50;
constexpr int kFloatingMaxDigits = 800;  // more than any double needs for correct rounding

struct NumberBuffer {
    std::array<char, kFloatingMaxDigits> digits;
    int count = 0;   // significant digits, trailing zeros excluded
    int stored = 0;  // digits kept, trailing zeros included (a decimal keeps its scale from them)
    int scale = 0;   // the value is 0.digits * 10^scale
    bool negative = false;
    bool nonZeroTail = false;  // digits beyond the buffer that were not all zero
};

// Matches r_value at r_p; the end of the match or nullptr. A no-break space in the culture's text
// also matches a plain space, because users cannot type the former.
const char* MatchChars(const char* r_p, const char* r_end, std::string_view r_value) {
    if (r_value.empty()) return nullptr;
    std::size_t i = 0;
    while (i < r_value.size()) {
        const bool space = r_p < r_end && *r_p == ' ';
        if (space && r_value.compare(i, 2, "\xC2\xA0") == 0) {
            ++r_p;
            i += 2;
            continue;
        }
        if (space && r_value.compare(i, 3, "\xE2\x80\xAF") == 0) {
            ++r_p;
            i += 3;
            continue;
        }
        if (r_p >= r_end || *r_p != r_value[i]) return nullptr;
        ++r_p;
        ++i;
    }
    return r_p;
}

// Cultures whose minus sign is not the hyphen still accept a hyphen.
bool AllowsHyphen(const CultureInfo& r_culture) {
    static constexpr std::string_view kMinusLike[] = {"\u2012", "\u207B", "\u208B", "\u2212",
                                                      "\u2796", "\uFE63", "\uFF0D"};
    for (std::string_view minus : kMinusLike)
        if (r_culture.negativeSign == minus) return true;
    return false;
}

const char* MatchNegativeSign(const char* r_p, const char* r_end, const CultureInfo& r_culture) {
    if (const char* next = MatchChars(r_p, r_end, r_culture.negativeSign)) return next;
    if (r_p < r_end && *r_p == '-' && AllowsHyphen(r_culture)) return r_p + 1;
    return nullptr;
}

bool IsDigit(char r_c) { return r_c >= '0' && r_c <= '9'; }

// The platform's number scanner. Leaves r_p after the last character it took.
bool ParseNumber(const char*& r_p, const char* r_end, NumberStyles r_styles, NumberBuffer& r_number,
                 const CultureInfo& r_culture, bool r_floating) {
    constexpr int kSign = 0x1, kParens = 0x2, kDigits = 0x4, kNonZero = 0x8, kDecimal = 0x10, kCurrency = 0x20;
    const int maxDigits = r_floating ? kFloatingMaxDigits : kIntegerMaxDigits;
    const auto has = [r_styles](NumberStyles r_flag) { return HasStyle(r_styles, r_flag); };

    std::string_view decimalSeparator = r_culture.numberDecimalSeparator;
    std::string_view groupSeparator = r_culture.numberGroupSeparator;
    bool currencyPending = false;
    bool parsingCurrency = false;
    if (has(NumberStyles::AllowCurrencySymbol)) {
        currencyPending = true;
        decimalSeparator = r_culture.currencyDecimalSeparator;
        groupSeparator = r_culture.currencyGroupSeparator;
        parsingCurrency = true;
    }

    int state = 0;
    const char* p = r_p;
    const auto at = [r_end](const char* r_q) { return r_q < r_end ? *r_q : '\0'; };
    char ch = at(p);
    const char* next = nullptr;

    // Leading white space, sign, parenthesis and currency symbol, in any order. White space may
    // not follow a sign unless a currency symbol came first or the culture writes "- n".
    while (true) {
        if (!IsWhite(ch) || !has(NumberStyles::AllowLeadingWhite) ||
            ((state & kSign) != 0 && (state & kCurrency) == 0 && r_culture.numberNegativePattern != 2)) {
            if (has(NumberStyles::AllowLeadingSign) && (state & kSign) == 0 &&
                ((next = MatchChars(p, r_end, r_culture.positiveSign)) != nullptr ||
                 ((next = MatchNegativeSign(p, r_end, r_culture)) != nullptr && (r_number.negative = true)))) {
                state |= kSign;
                p = next - 1;
            } else if (ch == '(' && has(NumberStyles::AllowParentheses) && (state & kSign) == 0) {
                state |= kSign | kParens;
                r_number.negative = true;
            } else if (currencyPending && (next = MatchChars(p, r_end, r_culture.currencySymbol)) != nullptr) {
                state |= kCurrency;
                currencyPending = false;
                p = next - 1;
            } else {
                break;
            }
        }
        ch = at(++p);
    }

    // Digits with group separators and one decimal point.
    int stored = 0;
    while (true) {
        if (IsDigit(ch)) {
            state |= kDigits;
            if (ch != '0' || (state & kNonZero) != 0) {
                if (stored < maxDigits) {
                    r_number.digits[static_cast<std::size_t>(stored++)] = ch;
                    if (ch != '0') r_number.count = stored;
                } else if (ch != '0') {
                    r_number.nonZeroTail = true;
                }
                if ((state & kDecimal) == 0) ++r_number.scale;
                state |= kNonZero;
            } else if ((state & kDecimal) != 0) {
                --r_number.scale;
            }
        } else if (has(NumberStyles::AllowDecimalPoint) && (state & kDecimal) == 0 &&
                   ((next = MatchChars(p, r_end, decimalSeparator)) != nullptr ||
                    (parsingCurrency && (state & kCurrency) == 0 &&
                     (next = MatchChars(p, r_end, r_culture.numberDecimalSeparator)) != nullptr))) {
            state |= kDecimal;
            p = next - 1;
        } else if (has(NumberStyles::AllowThousands) && (state & kDigits) != 0 && (state & kDecimal) == 0 &&
                   ((next = MatchChars(p, r_end, groupSeparator)) != nullptr ||
                    (parsingCurrency && (state & kCurrency) == 0 &&
                     (next = MatchChars(p, r_end, r_culture.numberGroupSeparator)) != nullptr))) {
            p = next - 1;
        } else {
            break;
        }
        ch = at(++p);
    }
    r_number.stored = stored;

    if ((state & kDigits) != 0) {
        if ((ch == 'E' || ch == 'e') && has(NumberStyles::AllowExponent)) {
            const char* beforeExponent = p;
            bool negativeExponent = false;
            ch = at(++p);
            if ((next = MatchChars(p, r_end, r_culture.positiveSign)) != nullptr) {
                ch = at(p = next);
            } else if ((next = MatchNegativeSign(p, r_end, r_culture)) != nullptr) {
                ch = at(p = next);
                negativeExponent = true;
            }
            if (IsDigit(ch)) {
                int exponent = 0;
                do {
                    exponent = exponent * 10 + (ch - '0');
                    ch = at(++p);
                    if (exponent > 1000) {
                        exponent = 9999;
                        while (IsDigit(ch)) ch = at(++p);
                    }
                } while (IsDigit(ch));
                r_number.scale += negativeExponent ? -exponent : exponent;
            } else {
                p = beforeExponent;
                ch = at(p);
            }
        }

        // Trailing white space, sign, closing parenthesis and currency symbol.
        while (true) {
            if (!IsWhite(ch) || !has(NumberStyles::AllowTrailingWhite)) {
                if (has(NumberStyles::AllowTrailingSign) && (state & kSign) == 0 &&
                    ((next = MatchChars(p, r_end, r_culture.positiveSign)) != nullptr ||
                     ((next = MatchNegativeSign(p, r_end, r_culture)) != nullptr && (r_number.negative = true)))) {
                    p = next - 1;
                    state |= kSign;
                } else if (ch == ')' && (state & kParens) != 0) {
                    state &= ~kParens;
                } else if (currencyPending && (next = MatchChars(p, r_end, r_culture.currencySymbol)) != nullptr) {
                    currencyPending = false;
                    p = next - 1;
                } else {
                    break;
                }
            }
            ch = at(++p);
        }
        if ((state & kParens) == 0) {
            if ((state & kNonZero) == 0) {
                r_number.scale = 0;
                if (!r_floating && (state & kDecimal) == 0) r_number.negative = false;
            }
            r_p = p;
            return true;
        }
    }
    r_p = p;
    return false;
}

// The whole text must be a number; only NUL characters may follow it.
bool StringToNumber(std::string_view r_text, NumberStyles r_styles, NumberBuffer& r_number,
                    const CultureInfo& r_culture, bool r_floating) {
    const char* p = r_text.data();
    const char* end = p + r_text.size();
    if (!ParseNumber(p, end, r_styles, r_number, r_culture, r_floating)) return false;
    for (; p < end; ++p)
        if (*p != '\0') return false;
    return true;
}

constexpr int kInvalidStyleBits = ~0x3FF;

void ValidateIntegerStyles(NumberStyles r_styles) {
    const int styles = static_cast<int>(r_styles);
    if ((styles & kInvalidStyleBits) != 0) throw ArgumentError("An undefined NumberStyles value is being used.");
    if (HasStyle(r_styles, NumberStyles::AllowHexSpecifier) &&
        (styles & ~static_cast<int>(NumberStyles::HexNumber)) != 0)
        throw ArgumentError(
            "With the AllowHexSpecifier bit set in the enum bit field, the only other valid bits that can be "
            "combined into the enum value must be a subset of those in HexNumber.");
}

void ValidateFloatingStyles(NumberStyles r_styles) {
    if ((static_cast<int>(r_styles) & kInvalidStyleBits) != 0)
        throw ArgumentError("An undefined NumberStyles value is being used.");
    if (HasStyle(r_styles, NumberStyles::AllowHexSpecifier))
        throw ArgumentError("The number style AllowHexSpecifier is not supported on floating point data types.");
}

// Hexadecimal digits with optional white space around them; the bits of a r_bits-wide number.
bool ParseHex(std::string_view r_text, NumberStyles r_styles, int r_bits, std::uint64_t& r_value) {
    std::size_t i = 0;
    const std::size_t n = r_text.size();
    if (HasStyle(r_styles, NumberStyles::AllowLeadingWhite))
        while (i < n && IsWhite(r_text[i])) ++i;
    std::uint64_t value = 0;
    bool any = false;
    for (; i < n; ++i) {
        const char c = r_text[i];
        int digit;
        if (IsDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        if ((value >> (r_bits - 4)) != 0) return false;
        value = value << 4 | static_cast<std::uint64_t>(digit);
        any = true;
    }
    if (!any) return false;
    if (HasStyle(r_styles, NumberStyles::AllowTrailingWhite))
        while (i < n && IsWhite(r_text[i])) ++i;
    for (; i < n; ++i)
        if (r_text[i] != '\0') return false;
    r_value = value;
    return true;
}

// The integer of a scanned number of at most r_precision digits: its magnitude, which the caller
// checks against the type's range. Fails when the number has a non-zero fraction.
bool NumberToMagnitude(const NumberBuffer& r_number, int r_precision, std::uint64_t& r_magnitude) {
    int i = r_number.scale;
    if (i > r_precision || i < r_number.count) return false;
    std::uint64_t n = 0;
    int digit = 0;
    while (--i >= 0) {
        if (n > std::numeric_limits<std::uint64_t>::max() / 10) return false;
        n *= 10;
        if (digit < r_number.count) {
            const std::uint64_t next =
                n + static_cast<std::uint64_t>(r_number.digits[static_cast<std::size_t>(digit++)] - '0');
            if (next < n) return false;
            n = next;
        }
    }
    r_magnitude = n;
    return true;
}

template <class T>
bool NumberToInteger(const NumberBuffer& r_number, T& r_value) {
    if constexpr (std::is_signed_v<T>) {
        std::uint64_t magnitude = 0;
        if (!NumberToMagnitude(r_number, sizeof(T) == 8 ? 19 : 10, magnitude)) return false;
        const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (r_number.negative) {
            if (magnitude > limit + 1) return false;
            r_value =
                magnitude == limit + 1 ? std::numeric_limits<T>::min() : static_cast<T>(-static_cast<T>(magnitude));
        } else {
            if (magnitude > limit) return false;
            r_value = static_cast<T>(magnitude);
        }
    } else {
        if (r_number.negative) return false;
        std::uint64_t magnitude = 0;
        if (!NumberToMagnitude(r_number, sizeof(T) == 8 ? 20 : 10, magnitude)) return false;
        if (magnitude > std::numeric_limits<T>::max()) return false;
        r_value = static_cast<T>(magnitude);
    }
    return true;
}

// The two widths the platform scans integers in: 16-bit and byte values are read as 32-bit ones
// and then range-checked.
template <class T>
bool ParseWideInteger(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture, T& r_value) {
    if (HasStyle(r_styles, NumberStyles::AllowHexSpecifier)) {
        std::uint64_t bits = 0;
        if (!ParseHex(r_text, r_styles, sizeof(T) * 8, bits)) return false;
        r_value = static_cast<T>(bits);
        return true;
    }
    NumberBuffer number;
    if (!StringToNumber(r_text, r_styles, number, r_culture, false)) return false;
    return NumberToInteger(number, r_value);
}

template <class Float>
bool NumberToFloating(const NumberBuffer& r_number, Float& r_value) {
    if (r_number.count == 0) {
        r_value = r_number.negative ? -Float(0) : Float(0);
        return true;
    }
    // digits * 10^(scale - count), with a sticky 1 standing for a non-zero tail beyond the buffer.
    char text[kFloatingMaxDigits + 16];
    std::size_t length = static_cast<std::size_t>(r_number.count);
    std::memcpy(text, r_number.digits.data(), length);
    int exponent = r_number.scale - r_number.count;
    if (r_number.nonZeroTail) {
        text[length++] = '1';
        --exponent;
    }
    text[length++] = 'e';
    const auto written = std::to_chars(text + length, text + sizeof(text), exponent);
    Float value{};
    const auto result = std::from_chars(text, written.ptr, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (r_number.scale > 0) return false;  // overflow
        value = Float(0);
    } else if (result.ec != std::errc{} || std::isinf(value)) {
        return false;
    }
    r_value = r_number.negative ? -value : value;
    return true;
}

template <class Float>
bool ParseFloating(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture, Float& r_value) {
    ValidateFloatingStyles(r_styles);
    NumberBuffer number;
    if (StringToNumber(r_text, r_styles, number, r_culture, true)) return NumberToFloating(number, r_value);
    const std::string_view trimmed = NetText::TrimWhiteSpace(r_text);
    if (trimmed == r_culture.positiveInfinitySymbol) {
        r_value = std::numeric_limits<Float>::infinity();
    } else if (trimmed == r_culture.negativeInfinitySymbol) {
        r_value = -std::numeric_limits<Float>::infinity();
    } else if (trimmed == r_culture.nanSymbol) {
        r_value = std::numeric_limits<Float>::quiet_NaN();
    } else {
        return false;
    }
    return true;
}

constexpr core::UInt128 kDecimalLimit = (static_cast<core::UInt128>(1) << 96) - 1;

// The decimal of a scanned number: digits as the text gave them (trailing zeros count towards the
// scale), at most 28 digits after the point; beyond the 96-bit integer the digits left over round
// half to even. A value whose integer part does not fit fails; one smaller than the smallest
// scale can hold becomes zero.
bool NumberToDecimal(const NumberBuffer& r_number, core::Decimal& r_value) {
    const int digits = r_number.stored;
    int exponent = r_number.scale;
    core::UInt128 mantissa = 0;
    int next = 0;
    if (digits == 0) {
        r_value = core::Decimal();
        return true;
    }
    if (exponent > 29) return false;
    while (exponent > 0 || (next < digits && exponent > -core::Decimal::MaxScale)) {
        const unsigned digit =
            next < digits ? static_cast<unsigned>(r_number.digits[static_cast<std::size_t>(next)] - '0') : 0;
        if (mantissa > (kDecimalLimit - digit) / 10) break;
        mantissa = mantissa * 10 + digit;
        if (next < digits) ++next;
        --exponent;
    }
    if (exponent > 0) return false;
    if (next < digits) {
        const char first = r_number.digits[static_cast<std::size_t>(next)];
        bool tail = r_number.nonZeroTail;
        for (int i = next + 1; i < digits && !tail; ++i) tail = r_number.digits[static_cast<std::size_t>(i)] != '0';
        const bool up = first > '5' || (first == '5' && (tail || (mantissa & 1) != 0));
        if (up) {
            if (mantissa == kDecimalLimit) {
                if (exponent == 0) return false;
                mantissa = (kDecimalLimit + 1 + 5) / 10;  // 2^96 with one digit fewer, rounded
                ++exponent;
            } else {
                ++mantissa;
            }
        }
    }
    if (exponent < -core::Decimal::MaxScale) {
        mantissa = 0;
        exponent = -core::Decimal::MaxScale;
    }
    r_value = *core::Decimal::FromParts(
        static_cast<std::uint32_t>(mantissa), static_cast<std::uint32_t>(mantissa >> 32),
        static_cast<std::uint32_t>(mantissa >> 64), r_number.negative && mantissa != 0, -exponent);
    return true;
}

// ---- Floating-point formatting -----------------------------------------------------------------

template <class Float>
std::string FormatFloating(Float r_value, int r_roundTripDigits, const CultureInfo& r_culture) {
    if (std::isnan(r_value)) return r_culture.nanSymbol;
    if (std::isinf(r_value)) return r_value > 0 ? r_culture.positiveInfinitySymbol : r_culture.negativeInfinitySymbol;

    // The shortest digits that read back to the value, from the scientific form "d.ddde±x".
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), r_value, std::chars_format::scientific);
    const char* p = buffer;
    if (*p == '-') ++p;
    char digits[32];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exponent);
    while (count > 0 && digits[count - 1] == '0') --count;  // only zero itself has them
    int scale = count == 0 ? 0 : exponent + 1;

    std::string text;
    if (std::signbit(r_value)) text += r_culture.negativeSign;
    const int maxDigits = count > r_roundTripDigits ? count : r_roundTripDigits;
    int position = scale;
    const bool scientific = position > maxDigits || position < -3;
    if (scientific) position = 1;
    int next = 0;
    if (position > 0) {
        do {
            text += next < count ? digits[next++] : '0';
        } while (--position > 0);
    } else {
        text += '0';
    }
    if (next < count || position < 0) {
        text += r_culture.numberDecimalSeparator;
        for (; position < 0; ++position) text += '0';
        while (next < count) text += digits[next++];
    }
    if (scientific) {
        text += 'E';
        int shown = scale - 1;
        if (shown < 0) {
            text += r_culture.negativeSign;
            shown = -shown;
        } else {
            text += r_culture.positiveSign;
        }
        if (shown < 10) text += '0';
        text += std::to_string(shown);
    }
    return text;
}

// ---- Dates -------------------------------------------------------------------------------------

// Reads 1 to r_maxDigits decimal digits at r_i.
bool ReadDigits(std::string_view r_text, std::size_t& r_i, int r_minDigits, int r_maxDigits, int& r_value) {
    int count = 0;
    int value = 0;
    while (r_i < r_text.size() && IsDigit(r_text[r_i]) && count < r_maxDigits) {
        value = value * 10 + (r_text[r_i++] - '0');
        ++count;
    }
    if (count < r_minDigits) return false;
    r_value = value;
    return true;
}

}  // namespace

// ---- NetText -----------------------------------------------------------------------------------

template <class T>
bool NetText::TryParseInteger(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture,
                              T& r_value) {
    ValidateIntegerStyles(r_styles);
    if constexpr (sizeof(T) >= 4) {
        return ParseWideInteger(r_text, r_styles, r_culture, r_value);
    } else if constexpr (std::is_signed_v<T>) {
        if (HasStyle(r_styles, NumberStyles::AllowHexSpecifier))
            return ParseWideInteger(r_text, r_styles, r_culture, r_value);
        std::int32_t wide = 0;
        if (!ParseWideInteger(r_text, r_styles, r_culture, wide)) return false;
        if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max()) return false;
        r_value = static_cast<T>(wide);
        return true;
    } else {
        // Bytes are scanned as signed 32-bit numbers, 16-bit unsigned ones as unsigned 32-bit numbers.
        if (HasStyle(r_styles, NumberStyles::AllowHexSpecifier))
            return ParseWideInteger(r_text, r_styles, r_culture, r_value);
        using Wide = std::conditional_t<sizeof(T) == 1, std::int32_t, std::uint32_t>;
        Wide wide = 0;
        if (!ParseWideInteger(r_text, r_styles, r_culture, wide)) return false;
        if (wide < 0 || static_cast<std::uint32_t>(wide) > std::numeric_limits<T>::max()) return false;
        r_value = static_cast<T>(wide);
        return true;
    }
}

template bool NetText::TryParseInteger<std::int16_t>(std::string_view, NumberStyles, const CultureInfo&, std::int16_t&);
template bool NetText::TryParseInteger<std::uint16_t>(std::string_view, NumberStyles, const CultureInfo&,
                                                      std::uint16_t&);
template bool NetText::TryParseInteger<std::int32_t>(std::string_view, NumberStyles, const CultureInfo&, std::int32_t&);
template bool NetText::TryParseInteger<std::uint32_t>(std::string_view, NumberStyles, const CultureInfo&,
                                                      std::uint32_t&);
template bool NetText::TryParseInteger<std::int64_t>(std::string_view, NumberStyles, const CultureInfo&, std::int64_t&);
template bool NetText::TryParseInteger<std::uint64_t>(std::string_view, NumberStyles, const CultureInfo&,
                                                      std::uint64_t&);
template bool NetText::TryParseInteger<std::uint8_t>(std::string_view, NumberStyles, const CultureInfo&, std::uint8_t&);

bool NetText::TryParseDouble(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture,
                             double& r_value) {
    return ParseFloating(r_text, r_styles, r_culture, r_value);
}

bool NetText::TryParseSingle(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture,
                             float& r_value) {
    return ParseFloating(r_text, r_styles, r_culture, r_value);
}

bool NetText::TryParseDecimal(std::string_view r_text, NumberStyles r_styles, const CultureInfo& r_culture,
                              core::Decimal& r_value) {
    ValidateFloatingStyles(r_styles);
    NumberBuffer number;
    return StringToNumber(r_text, r_styles, number, r_culture, true) && NumberToDecimal(number, r_value);
}

std::string NetText::FormatDecimal(const core::Decimal& r_value, const CultureInfo& r_culture) {
    char digits[40];
    int count = 0;
    for (core::UInt128 m = r_value.Mantissa(); m != 0; m /= 10) digits[count++] = static_cast<char>('0' + m % 10);
    const int scale = r_value.Scale();
    while (count <= scale) digits[count++] = '0';
    std::string text;
    if (r_value.IsNegative() && r_value.Mantissa() != 0) text = r_culture.negativeSign;
    for (int i = count - 1; i >= 0; --i) {
        text += digits[i];
        if (i == scale && i > 0) text += r_culture.numberDecimalSeparator;
    }
    return text;
}

bool NetText::TryParseBoolean(std::string_view r_text, bool& r_value) {
    std::string_view text = r_text;
    // White space and NUL characters around the word.
    while (true) {
        if (!text.empty() && text.front() == '\0') {
            text.remove_prefix(1);
        } else if (const std::size_t n = WhiteSpaceAtStart(text)) {
            text.remove_prefix(n);
        } else {
            break;
        }
    }
    while (true) {
        if (!text.empty() && text.back() == '\0') {
            text.remove_suffix(1);
        } else if (const std::size_t n = WhiteSpaceAtEnd(text)) {
            text.remove_suffix(n);
        } else {
            break;
        }
    }
    const auto equalsIgnoringCase = [text](std::string_view r_word) {
        if (text.size() != r_word.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != r_word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) {
        r_value = true;
        return true;
    }
    if (equalsIgnoringCase("false")) {
        r_value = false;
        return true;
    }
    return false;
}

std::string NetText::FormatInteger(std::int64_t r_value, const CultureInfo& r_culture) {
    if (r_value >= 0) return FormatInteger(static_cast<std::uint64_t>(r_value), r_culture);
    const std::uint64_t magnitude = ~static_cast<std::uint64_t>(r_value) + 1;
    return r_culture.negativeSign + FormatInteger(magnitude, r_culture);
}

std::string NetText::FormatInteger(std::uint64_t r_value, const CultureInfo&) {
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), r_value);
    return std::string(buffer, written.ptr);
}

std::string NetText::FormatDouble(double r_value, const CultureInfo& r_culture) {
    return FormatFloating(r_value, 17, r_culture);
}

std::string NetText::FormatSingle(float r_value, const CultureInfo& r_culture) {
    return FormatFloating(r_value, 9, r_culture);
}

std::string NetText::FormatDateTime(const core::DateTime& r_value) {
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", r_value.Year(), r_value.Month(),
                  r_value.Day(), r_value.Hour(), r_value.Minute(), r_value.Second());
    return buffer;
}

bool NetText::TryParseDateTime(std::string_view r_text, core::DateTime& r_value) {
    const std::string_view text = TrimWhiteSpace(r_text);
    std::size_t i = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!ReadDigits(text, i, 4, 4, year) || i >= text.size()) return false;
    const char separator = text[i];
    if (separator != '-' && separator != '/') return false;
    ++i;
    if (!ReadDigits(text, i, 1, 2, month) || i >= text.size() || text[i] != separator) return false;
    ++i;
    if (!ReadDigits(text, i, 1, 2, day)) return false;
    if (i < text.size()) {
        if (text[i] == 'T') {
            ++i;
        } else if (text[i] == ' ') {
            while (i < text.size() && text[i] == ' ') ++i;
        } else {
            return false;
        }
        if (!ReadDigits(text, i, 1, 2, hour) || i >= text.size() || text[i++] != ':') return false;
        if (!ReadDigits(text, i, 1, 2, minute)) return false;
        if (i < text.size()) {
            if (text[i++] != ':' || !ReadDigits(text, i, 1, 2, second)) return false;
            if (i < text.size()) {
                if (text[i++] != '.') return false;
                int digits = 0;
                while (i < text.size() && IsDigit(text[i]) && digits < 7) {
                    fraction = fraction * 10 + (text[i++] - '0');
                    ++digits;
                }
                if (digits == 0 || i != text.size()) return false;
                for (; digits < 7; ++digits) fraction *= 10;
            }
        }
    }
    const auto value = core::DateTime::FromParts(year, month, day, hour, minute, second, fraction);
    if (!value) return false;
    r_value = *value;
    return true;
}

std::string_view NetText::TrimWhiteSpace(std::string_view r_text) {
    while (const std::size_t n = WhiteSpaceAtStart(r_text)) r_text.remove_prefix(n);
    while (const std::size_t n = WhiteSpaceAtEnd(r_text)) r_text.remove_suffix(n);
    return r_text;
}

}  // namespace JsonTree
