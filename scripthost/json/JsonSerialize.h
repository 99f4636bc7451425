#pragma once

#include <string_view>

#include "platform/clr/Domain.h"

namespace JsonTree::IL {

// The interpreted twin's reader: JSON text as a value of a type of the interpreter domain, by the
// serializer's reading rules (JsonTree::ModelReader). Objects are made only of interpreted classes.
class JsonSerialize {
public:
    JsonSerialize() = delete;

    // None for a none type, the empty text, or a root that does not read as r_type. Throws
    // core::Exception where the rules report an error (unparsable text, a value that does not fit).
    static platform::clr::Value Serialize(platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type,
                                          std::string_view r_json);
};

}  // namespace JsonTree::IL
