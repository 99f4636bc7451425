#include "boot/BootText.h"

#include <algorithm>

namespace PROGRAM {

std::string BootText::Lower(std::string r_text) {
    for (char& c : r_text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r_text;
}

std::vector<std::string> BootText::Split(std::string_view r_text, char r_separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = r_text.find(r_separator, start);
        parts.emplace_back(r_text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::vector<std::string> BootText::Lines(std::string_view r_text) {
    if (r_text.starts_with("\xEF\xBB\xBF")) r_text.remove_prefix(3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < r_text.size(); ++i) {
        if (r_text[i] != '\n' && r_text[i] != '\r') continue;
        lines.emplace_back(r_text.substr(start, i - start));
        if (r_text[i] == '\r' && i + 1 < r_text.size() && r_text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < r_text.size()) lines.emplace_back(r_text.substr(start));
    return lines;
}

bool BootText::IsBlank(std::string_view r_text) {
    return std::all_of(r_text.begin(), r_text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace PROGRAM
