#pragma once

#include <string>

namespace JsonTree {

class JsonNode;

// Writes the JSON text of a node, without white space or line breaks:
// - an object: "{", then "name":value for each member in order, separated by ",", then "}";
// - the root array: "[", its items separated by ",", then "]"; a leaf item of the root array is
//   always a quoted text, whatever its kind (an enumeration in a root list is written ["2"]), and
//   an array item of the root array is written the same way ([["1","true"]]);
// - inside an object (at any depth): a text leaf quoted, a number or truth leaf bare.
// Names and texts escape only the quotation mark, the backslash, backspace, tab, line feed, form
// feed and carriage return; every other character, non-ASCII and control characters included,
// stands as it is (there is no \u form on writing). A none node inside a container is written as
// the empty text.
class JsonWriter {
public:
    static void Write(const JsonNode& r_node, std::string& r_out);
};

}  // namespace JsonTree
