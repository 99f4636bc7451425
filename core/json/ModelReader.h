#pragma once

#include <string_view>

#include "core/json/ConvertSettings.h"
#include "core/json/TextPrivacy.h"

namespace JsonTree {

class JsonNode;
class TypeModel;

// Turns JSON text into a value by the serializer's reading rules, over any TypeModel (both twins
// read through it). Reading is tolerant: a member that is missing, empty or of the wrong shape
// leaves the field as the constructor set it.
//
// - VALUETYPE: a missing node or empty text fails; otherwise the converted text (a conversion
//   error becomes InvalidCastError "类型转换出错：type = ... , json = ... , ex = ...").
// - STRING: a missing node fails; otherwise the node's value text.
// - ENUM: a missing node or empty text fails; an integer text gives that integer, otherwise the
//   member of that name (names joined by commas combine flags); an unknown name is an error.
// - ARRAY: a missing node or one that is not an array fails; otherwise an array of its length,
//   items that fail keeping the default. LIST: a missing node fails; items that read are added;
//   a node that is not an array gives an empty list.
// - DICTIONARY: a missing node fails; an entry whose key or value fails is skipped; a key present
//   twice is an error. Keys of container kinds are read from the member name parsed as JSON.
// - OBJECT: a missing node fails; otherwise a new instance whose fields are read one by one.
// - JSON: a missing node fails; an object or array member is taken as it is, a leaf is parsed from
//   its text (so a field holding a node reads back what was written).
//
// Every error is an exception; nothing is caught inside.
class ModelReader {
public:
    // Reads r_json into the fresh slot r_value of r_type; false (nothing read) for an empty text
    // or a text whose root does not read. A parse failure throws core::Exception "<text>转换成<type>
    // 失败 , JsonNode.Parse失败 , ex = <parse message>". With TextPrivacy::Secret no message
    // contains any part of the text.
    static bool Serialize(const TypeModel& r_type, std::string_view r_json, void* r_value,
                          TextPrivacy r_privacy = TextPrivacy::Plain);
    static bool Serialize(const TypeModel& r_type, std::string_view r_json, void* r_value,
                          const ConvertSettings& r_settings, TextPrivacy r_privacy);

    // Reads one node (nullptr: missing) into the fresh slot r_value; the rules above.
    static bool Read(const TypeModel& r_type, const JsonNode* r_node, void* r_value, const ConvertSettings& r_settings,
                     TextPrivacy r_privacy);
};

}  // namespace JsonTree
