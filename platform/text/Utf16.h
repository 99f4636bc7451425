#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Managed and Java strings are UTF-16, host texts UTF-8. Both directions replace what cannot be converted
// (malformed UTF-8, lone surrogates) with U+FFFD instead of failing, as managed code and Java do.
// Appends the UTF-8 bytes of one code point (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& r_out, char32_t r_code);

class Utf16 {
public:
    static std::u16string FromUtf8(std::string_view r_text);
    static std::string ToUtf8(std::u16string_view r_text);
};

}  // namespace platform::text
