#include "core/util/Decimal.h"

namespace core {

std::optional<Decimal> Decimal::FromParts(std::uint32_t r_lo, std::uint32_t r_mid, std::uint32_t r_hi, bool r_negative,
                                          int r_scale) {
    if (r_scale < 0 || r_scale > MaxScale) return std::nullopt;
    Decimal value;
    value.m_mantissa = static_cast<UInt128>(r_hi) << 64 | static_cast<UInt128>(r_mid) << 32 | r_lo;
    value.m_scale = static_cast<std::uint8_t>(r_scale);
    value.m_negative = r_negative;
    return value;
}

std::optional<Decimal> Decimal::FromBits(std::uint32_t r_lo, std::uint32_t r_mid, std::uint32_t r_hi,
                                         std::uint32_t r_flags) {
    if ((r_flags & 0x7F00FFFFu) != 0) return std::nullopt;
    return FromParts(r_lo, r_mid, r_hi, (r_flags & 0x80000000u) != 0, static_cast<int>(r_flags >> 16 & 0xFF));
}

}  // namespace core
