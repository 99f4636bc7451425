#include "boot/SystemLanguage.h"

#include <array>
#include <charconv>

namespace PROGRAM {
namespace {

constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};

std::string_view Trim(std::string_view r_text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!r_text.empty() && space(r_text.front())) r_text.remove_prefix(1);
    while (!r_text.empty() && space(r_text.back())) r_text.remove_suffix(1);
    return r_text;
}

}  // namespace

std::optional<std::int32_t> SystemLanguageText::Parse(std::string_view r_text) {
    std::string_view text = Trim(r_text);
    if (text.empty()) return std::nullopt;
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text) return static_cast<std::int32_t>(i);
    return ParseNumber(text);
}

std::optional<std::int32_t> SystemLanguageText::ParseNumber(std::string_view r_text) {
    std::string_view text = Trim(r_text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view SystemLanguageText::NameOf(std::int32_t r_language) {
    if (r_language < 0 || static_cast<std::size_t>(r_language) >= kNames.size()) return {};
    return kNames[static_cast<std::size_t>(r_language)];
}

}  // namespace PROGRAM
