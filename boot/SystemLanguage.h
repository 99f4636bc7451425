#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace PROGRAM {

// The device language enumeration, as the engine reports it.
enum class SystemLanguage : std::int32_t {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

// Reading a text as a language, as the class library's enumeration parse does: a member's name
// in its own letter case, or a 32-bit number (any number, named or not), surrounding white space
// ignored. None for anything else.
class SystemLanguageText {
public:
    static std::optional<std::int32_t> Parse(std::string_view r_text);
    // A 32-bit integer with optional surrounding white space and sign, as the class library reads
    // one; none for anything else.
    static std::optional<std::int32_t> ParseNumber(std::string_view r_text);
    // The member's name, or empty for a number without one.
    static std::string_view NameOf(std::int32_t r_language);
};

}  // namespace PROGRAM
