#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace core {

// An unsigned 128-bit integer (the compiler's extension).
__extension__ typedef unsigned __int128 UInt128;

// A decimal number as the platform's decimal value stores it: a 96-bit unsigned integer, a scale
// of 0 to 28 (the number of digits after the decimal point) and a sign. The scale is part of the
// value's identity as the platform shows it: 1.5 and 1.50 are equal numbers with different texts.
class Decimal {
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() = default;
    // None when r_scale is beyond MaxScale.
    static std::optional<Decimal> FromParts(std::uint32_t r_lo, std::uint32_t r_mid, std::uint32_t r_hi,
                                            bool r_negative, int r_scale);
    // The platform's four 32-bit words: low, middle and high words of the integer, then the flags
    // word (scale in bits 16-23, sign in bit 31). None for a flags word the platform refuses.
    static std::optional<Decimal> FromBits(std::uint32_t r_lo, std::uint32_t r_mid, std::uint32_t r_hi,
                                           std::uint32_t r_flags);

    UInt128 Mantissa() const { return m_mantissa; }
    std::uint32_t Lo() const { return static_cast<std::uint32_t>(m_mantissa); }
    std::uint32_t Mid() const { return static_cast<std::uint32_t>(m_mantissa >> 32); }
    std::uint32_t Hi() const { return static_cast<std::uint32_t>(m_mantissa >> 64); }
    std::uint32_t Flags() const { return static_cast<std::uint32_t>(m_scale) << 16 | (m_negative ? 0x80000000u : 0u); }
    int Scale() const { return m_scale; }
    bool IsNegative() const { return m_negative; }

    // The same representation (integer, scale and sign); not numeric equality.
    bool operator==(const Decimal&) const = default;

private:
    UInt128 m_mantissa = 0;  // below 2^96
    std::uint8_t m_scale = 0;
    bool m_negative = false;
};

}  // namespace core
