#include "platform/web/WebForm.h"

namespace platform::web {
namespace {

bool Unreserved(unsigned char r_c) {
    return (r_c >= 'A' && r_c <= 'Z') || (r_c >= 'a' && r_c <= 'z') || (r_c >= '0' && r_c <= '9') || r_c == '-' ||
           r_c == '_' || r_c == '.' || r_c == '~';
}

int HexValue(char r_c) {
    if (r_c >= '0' && r_c <= '9') return r_c - '0';
    if (r_c >= 'a' && r_c <= 'f') return r_c - 'a' + 10;
    if (r_c >= 'A' && r_c <= 'F') return r_c - 'A' + 10;
    return -1;
}

}  // namespace

void WebForm::AddField(std::string r_name, std::string r_value) {
    m_fields.emplace_back(std::move(r_name), std::move(r_value));
}

std::string WebForm::data() const {
    std::string body;
    for (const auto& [name, value] : m_fields) {
        if (!body.empty()) body += '&';
        body += Escape(name);
        body += '=';
        body += Escape(value);
    }
    return body;
}

std::string WebForm::Escape(std::string_view r_text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(r_text.size());
    for (char c : r_text) {
        auto u = static_cast<unsigned char>(c);
        if (Unreserved(u)) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string WebForm::Unescape(std::string_view r_text) {
    std::string out;
    out.reserve(r_text.size());
    for (std::size_t i = 0; i < r_text.size(); ++i) {
        if (r_text[i] == '%' && i + 2 < r_text.size()) {
            int high = HexValue(r_text[i + 1]);
            int low = HexValue(r_text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += r_text[i];
    }
    return out;
}

}  // namespace platform::web
