#include "platform/text/Utf16.h"

namespace platform::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& r_out, char32_t r_code) {
    if (r_code < 0x10000) {
        r_out += static_cast<char16_t>(r_code);
    } else {
        r_code -= 0x10000;
        r_out += static_cast<char16_t>(0xD800 + (r_code >> 10));
        r_out += static_cast<char16_t>(0xDC00 + (r_code & 0x3FF));
    }
}

}  // namespace

void AppendUtf8(std::string& r_out, char32_t r_code) {
    if (r_code < 0x80) {
        r_out += static_cast<char>(r_code);
    } else if (r_code < 0x800) {
        r_out += static_cast<char>(0xC0 | (r_code >> 6));
        r_out += static_cast<char>(0x80 | (r_code & 0x3F));
    } else if (r_code < 0x10000) {
        r_out += static_cast<char>(0xE0 | (r_code >> 12));
        r_out += static_cast<char>(0x80 | ((r_code >> 6) & 0x3F));
        r_out += static_cast<char>(0x80 | (r_code & 0x3F));
    } else {
        r_out += static_cast<char>(0xF0 | (r_code >> 18));
        r_out += static_cast<char>(0x80 | ((r_code >> 12) & 0x3F));
        r_out += static_cast<char>(0x80 | ((r_code >> 6) & 0x3F));
        r_out += static_cast<char>(0x80 | (r_code & 0x3F));
    }
}

std::u16string Utf16::FromUtf8(std::string_view r_text) {
    std::u16string out;
    out.reserve(r_text.size());
    std::size_t i = 0;
    while (i < r_text.size()) {
        auto lead = static_cast<unsigned char>(r_text[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        char32_t code = length == 4 ? (lead & 0x07) : length == 3 ? (lead & 0x0F) : (lead & 0x1F);
        int taken = 1;
        while (length != 0 && taken < length && i + taken < r_text.size() &&
               (static_cast<unsigned char>(r_text[i + taken]) & 0xC0) == 0x80) {
            code = (code << 6) | (static_cast<unsigned char>(r_text[i + taken]) & 0x3F);
            ++taken;
        }
        bool overlong =
            (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        bool valid = length != 0 && lead <= 0xF4 && taken == length && !overlong && code <= 0x10FFFF &&
                     !(code >= 0xD800 && code <= 0xDFFF);
        AppendUtf16(out, valid ? code : kReplacement);
        i += taken;
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view r_text) {
    std::string out;
    out.reserve(r_text.size());
    for (std::size_t i = 0; i < r_text.size(); ++i) {
        char32_t unit = r_text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < r_text.size() && r_text[i + 1] >= 0xDC00 &&
            r_text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (r_text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace platform::text
