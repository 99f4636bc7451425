#pragma once

#include <optional>
#include <string_view>

#include "core/json/ModelReader.h"
#include "core/json/TextPrivacy.h"
#include "core/json/native/HostType.h"

namespace JsonTree::NATIVE {

// Reads a host object from JSON text (the inverted name is the platform's own). None for an empty
// text or one whose root does not read as T.
class JsonSerialize {
public:
    template <class T>
    static std::optional<T> Serialize(std::string_view r_json, TextPrivacy r_privacy = TextPrivacy::Plain) {
        T value{};
        if (!ModelReader::Serialize(TypeOf<T>(), r_json, &value, r_privacy)) return std::nullopt;
        return value;
    }
};

}  // namespace JsonTree::NATIVE
