#pragma once

#include <string>
#include <string_view>

#include "core/json/JsonNode.h"
#include "core/json/TextPrivacy.h"

namespace JsonTree {

// The lenient reader of the JSON text: one pass over the characters with a stack of open
// containers, the token being collected, the pending member name and whether each was quoted.
//
// Outside quotation marks "{" and "[" open a container (added to the enclosing array, or to the
// enclosing object under the pending name when there is one; otherwise it is read but kept
// nowhere); "}" and "]" close the current container whatever its kind; ":" makes the token the
// pending name; "," adds the token as an element; space and tab are ignored; a backslash skips
// itself and the next character. Inside quotation marks every character is taken, with the
// escapes \b \f \n \r \t, \uXXXX (UTF-16 pairs combined; a lone surrogate becomes U+FFFD) and a
// backslash before any other character standing for that character. Line feeds and carriage
// returns are dropped everywhere.
//
// An element that was quoted is a text leaf. Otherwise it is a number leaf when it reads as an
// integer of at most 64 bits (written back in canonical decimal: "007" is "7"), a truth leaf for
// true or false in any letter case, an empty text leaf for null, and a text leaf as it stands
// otherwise ("1.5"). A quoted member name is a name even when empty; an element in an object with
// no name at all is kept under a new GUID text.
//
// The result is the current container at the end: the root of a well-formed text. Characters
// after the root are ignored, except an opening bracket, which starts a new root.
class JsonParser {
public:
    // r_bareValue: a text without any bracket gives its token as a leaf (none when there is no
    // token) instead of none.
    static JsonNode Parse(std::string_view r_text, TextPrivacy r_privacy, bool r_bareValue);

    // The leaf an unquoted or quoted token becomes.
    static JsonNode Element(std::string_view r_token, bool r_quoted);

    // A new random GUID in its lower-case "8-4-4-4-12" text form.
    static std::string NewGuidText();

private:
    class Reader;
};

}  // namespace JsonTree
