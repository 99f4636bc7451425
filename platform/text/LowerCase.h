#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Lower-cases every letter of a UTF-8 text by the Unicode case mappings, the same on every device
// whatever its language ("I" is always "i", never the dotless Turkish one). Bytes that are not
// well-formed UTF-8 stay as they are.
std::string LowerCaseInvariant(std::string_view r_text);

}  // namespace platform::text
