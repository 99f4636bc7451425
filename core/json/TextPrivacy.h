#pragma once

#include <string>
#include <string_view>

namespace JsonTree {

// Whether an input text may appear in error messages. Texts that can carry secrets (the build
// configuration holds the seed key) are read as Secret: every message then shows the text's
// length in its place, so no caller that logs the message leaks the secret.
enum class TextPrivacy { Plain, Secret };

// The text as an error message may show it.
inline std::string Shown(std::string_view r_text, TextPrivacy r_privacy) {
    if (r_privacy == TextPrivacy::Plain) return std::string(r_text);
    return "[hidden: " + std::to_string(r_text.size()) + " bytes]";
}

}  // namespace JsonTree
