#pragma once

namespace JsonTree {

// The kind of a type, as both serializer twins sort types.
enum class JsonValueType : int {
    UNKNOW = 0,
    VALUETYPE = 1,
    STRING = 2,
    ARRAY = 3,
    ENUM = 4,
    LIST = 5,
    DICTIONARY = 6,
    OBJECT = 7,
    JSON = 8,
};

}  // namespace JsonTree
