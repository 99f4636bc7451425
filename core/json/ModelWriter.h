#pragma once

#include <string>

#include "core/json/ConvertSettings.h"

namespace JsonTree {

class JsonNode;
class TypeModel;

// Turns a value into JSON text by the serializer's writing rules, over any TypeModel (both twins
// write through it):
// - none gives "{}"; an array or list becomes a root array, a dictionary or object a root object;
//   any other kind fails with "不支持的转换类型" and the type's full name;
// - an object's fields are written in field order under their names, except fields that are none;
// - value types as text leaves of their converted text (a value type without conversions fails
//   with the not-supported message instead of writing a text no reader can read back); texts as
//   text leaves, the empty text writing nothing (so an empty item of a list is left out);
//   enumerations as number leaves of their integer; arrays and lists as arrays; dictionaries as
//   objects keyed by the key's text; JSON nodes as a text leaf of their JSON text;
// - a none item of an array or list, or a none dictionary value, fails the whole write.
class ModelWriter {
public:
    static std::string DeSerialize(const TypeModel& r_type, const void* r_value);
    static std::string DeSerialize(const TypeModel& r_type, const void* r_value, const ConvertSettings& r_settings);
};

}  // namespace JsonTree
