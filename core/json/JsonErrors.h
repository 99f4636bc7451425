#pragma once

#include <string>
#include <string_view>

#include "core/util/Exception.h"

// The failures of the JSON text and the serializers. Each carries the platform's exception kind in
// its type name, because callers and their log lines tell failures apart by it.
namespace JsonTree {

// The text could not be parsed.
class JsonParseError : public core::Exception {
public:
    using Exception::Exception;
};

// A type the serializer or the value conversions have no rule for.
class NotSupportedError : public core::Exception {
public:
    using Exception::Exception;
    std::string_view TypeName() const override { return "System.NotSupportedException"; }
};

// A text that does not convert to the value type it is read as.
class InvalidCastError : public core::Exception {
public:
    using Exception::Exception;
    std::string_view TypeName() const override { return "System.InvalidCastException"; }
};

// A bad argument: an unknown enumeration name, a duplicate dictionary key, an invalid number style.
class ArgumentError : public core::Exception {
public:
    using Exception::Exception;
    std::string_view TypeName() const override { return "System.ArgumentException"; }
};

// A none where a value must be (an item of a list or a dictionary value being written).
class NullReferenceError : public core::Exception {
public:
    NullReferenceError() : Exception("Object reference not set to an instance of an object.") {}
    std::string_view TypeName() const override { return "System.NullReferenceException"; }
};

}  // namespace JsonTree
