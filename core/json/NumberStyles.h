#pragma once

namespace JsonTree {

// Which parts a number text may have when it is parsed; the values of the platform's flags.
enum class NumberStyles : int {
    None = 0,
    AllowLeadingWhite = 0x1,
    AllowTrailingWhite = 0x2,
    AllowLeadingSign = 0x4,
    AllowTrailingSign = 0x8,
    AllowParentheses = 0x10,
    AllowDecimalPoint = 0x20,
    AllowThousands = 0x40,
    AllowExponent = 0x80,
    AllowCurrencySymbol = 0x100,
    AllowHexSpecifier = 0x200,
    Integer = 0x7,
    HexNumber = 0x203,
    Number = 0x6F,
    Float = 0xA7,
    Currency = 0x17F,
    Any = 0x1FF,
};

constexpr NumberStyles operator|(NumberStyles r_a, NumberStyles r_b) {
    return static_cast<NumberStyles>(static_cast<int>(r_a) | static_cast<int>(r_b));
}
constexpr NumberStyles operator&(NumberStyles r_a, NumberStyles r_b) {
    return static_cast<NumberStyles>(static_cast<int>(r_a) & static_cast<int>(r_b));
}
constexpr NumberStyles operator~(NumberStyles r_a) { return static_cast<NumberStyles>(~static_cast<int>(r_a)); }
constexpr bool HasStyle(NumberStyles r_styles, NumberStyles r_flag) {
    return (static_cast<int>(r_styles) & static_cast<int>(r_flag)) != 0;
}

}  // namespace JsonTree
