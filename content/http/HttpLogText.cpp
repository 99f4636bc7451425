#include "content/http/HttpLogText.h"

#include <algorithm>
#include <array>

#include "platform/web/WebForm.h"

namespace VORODE {
namespace {

constexpr std::string_view kMask = "***";

char Lower(char r_c) { return r_c >= 'A' && r_c <= 'Z' ? static_cast<char>(r_c - 'A' + 'a') : r_c; }

bool IsSpace(char r_c) { return r_c == ' ' || r_c == '\t' || r_c == '\r' || r_c == '\n'; }

// The end of the quoted text starting at r_open (the index after its closing quotation mark), or
// npos when it is not closed.
std::size_t QuotedEnd(std::string_view r_text, std::size_t r_open) {
    for (std::size_t i = r_open + 1; i < r_text.size(); ++i) {
        if (r_text[i] == '\\') {
            ++i;
        } else if (r_text[i] == '"') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// A query field's value ends at the next field, a fragment, white space or the record's comma.
std::size_t QueryValueEnd(std::string_view r_text, std::size_t r_from) {
    std::size_t i = r_from;
    while (i < r_text.size() && r_text[i] != '&' && r_text[i] != '#' && r_text[i] != ',' && !IsSpace(r_text[i])) ++i;
    return i;
}

// A bare JSON value (number, truth value, null) ends at the next delimiter.
std::size_t BareValueEnd(std::string_view r_text, std::size_t r_from) {
    std::size_t i = r_from;
    while (i < r_text.size() && r_text[i] != ',' && r_text[i] != '}' && r_text[i] != ']' && !IsSpace(r_text[i])) ++i;
    return i;
}

}  // namespace

bool HttpLogText::IsSecretName(std::string_view r_name) {
    std::string name(r_name);
    std::transform(name.begin(), name.end(), name.begin(), Lower);
    static constexpr std::array<std::string_view, 11> kSecret = {
        "password", "passwd", "pwd", "secret", "token", "key", "sign", "auth", "session", "credential", "ticket"};
    return std::any_of(kSecret.begin(), kSecret.end(),
                       [&](std::string_view r_word) { return name.find(r_word) != std::string::npos; });
}

std::string HttpLogText::Form(const platform::web::WebForm* r_form) {
    std::string text;
    if (r_form == nullptr) return text;
    for (const auto& [name, value] : r_form->fields()) {
        if (!text.empty()) text += '&';
        text += name;
        text += '=';
        text += IsSecretName(name) ? std::string(kMask) : value;
    }
    return text;
}

std::string HttpLogText::Masked(std::string_view r_text) {
    const std::size_t n = r_text.size();
    const auto skipSpace = [&](std::size_t r_i) {
        while (r_i < n && IsSpace(r_text[r_i])) ++r_i;
        return r_i;
    };
    std::string out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        const char c = r_text[i];
        if (c == '"') {
            // A quoted text; followed by a colon it names a JSON member.
            const std::size_t end = QuotedEnd(r_text, i);
            if (end == std::string_view::npos) {
                out.append(r_text.substr(i));
                break;
            }
            out.append(r_text.substr(i, end - i));
            const std::string_view name = r_text.substr(i + 1, end - i - 2);
            const std::size_t colon = skipSpace(end);
            i = end;
            if (colon >= n || r_text[colon] != ':' || !IsSecretName(name)) continue;
            const std::size_t value = skipSpace(colon + 1);
            out.append(r_text.substr(end, value - end));
            i = value;
            if (value < n && r_text[value] == '"') {
                const std::size_t valueEnd = QuotedEnd(r_text, value);
                out += '"';
                out += kMask;
                out += '"';
                i = valueEnd == std::string_view::npos ? n : valueEnd;
            } else if (value < n && r_text[value] != '{' && r_text[value] != '[') {
                out += kMask;
                i = BareValueEnd(r_text, value);
            }  // an object or array: its own members are looked at as the scan goes on
            continue;
        }
        out += c;
        ++i;
        if (c != '?' && c != '&') continue;
        // An address query field: "name=value".
        std::size_t nameEnd = i;
        while (nameEnd < n && r_text[nameEnd] != '=' && r_text[nameEnd] != '&' && r_text[nameEnd] != '"' &&
               r_text[nameEnd] != ',' && !IsSpace(r_text[nameEnd]))
            ++nameEnd;
        if (nameEnd >= n || r_text[nameEnd] != '=' || !IsSecretName(r_text.substr(i, nameEnd - i))) continue;
        out.append(r_text.substr(i, nameEnd + 1 - i));
        out += kMask;
        i = QueryValueEnd(r_text, nameEnd + 1);
    }
    return out;
}

}  // namespace VORODE
