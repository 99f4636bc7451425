#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace PROGRAM {

// Text helpers of the boot's list and name handling, with the platform's rules.
class BootText {
public:
    BootText() = delete;

    // ASCII letters lower-cased (the invariant culture does the same for the names used here).
    static std::string Lower(std::string r_text);
    // The parts between separators; a text without one is one part.
    static std::vector<std::string> Split(std::string_view r_text, char r_separator);
    // Lines ended by "\n", "\r" or "\r\n"; no line after a final line break. A leading UTF-8
    // byte-order mark is no part of the text.
    static std::vector<std::string> Lines(std::string_view r_text);
    // Empty or white space only.
    static bool IsBlank(std::string_view r_text);
};

}  // namespace PROGRAM
