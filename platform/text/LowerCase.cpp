#include "platform/text/LowerCase.h"

#include <locale.h>
#include <wctype.h>

#include "platform/text/Utf16.h"

namespace platform::text {
namespace {

// The C library's UTF-8 locale without language rules: its case tables are Unicode's own.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char32_t Lower(char32_t r_cp) {
    if (r_cp < 0x80) return r_cp >= 'A' && r_cp <= 'Z' ? r_cp - 'A' + 'a' : r_cp;
    const locale_t locale = UnicodeLocale();
    if (locale == static_cast<locale_t>(nullptr)) return r_cp;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(r_cp), locale));
}

// The length of the well-formed UTF-8 sequence at r_i and its code point; 0 when malformed.
std::size_t Decode(std::string_view r_text, std::size_t r_i, char32_t& r_cp) {
    const auto byte = [&](std::size_t r_k) { return static_cast<unsigned char>(r_text[r_i + r_k]); };
    const std::size_t left = r_text.size() - r_i;
    const unsigned char b0 = byte(0);
    std::size_t length;
    char32_t cp, least;
    if (b0 < 0x80) {
        r_cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1Fu, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0Fu, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (left < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (byte(k) & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    r_cp = cp;
    return length;
}

}  // namespace

std::string LowerCaseInvariant(std::string_view r_text) {
    std::string out;
    out.reserve(r_text.size());
    for (std::size_t i = 0; i < r_text.size();) {
        char32_t cp = 0;
        const std::size_t length = Decode(r_text, i, cp);
        if (length == 0) {
            out += r_text[i++];
            continue;
        }
        AppendUtf8(out, Lower(cp));
        i += length;
    }
    return out;
}

}  // namespace platform::text
