#pragma once

#include <string>

#include "platform/clr/Domain.h"

namespace JsonTree::IL {

// The interpreted twin's writer: an object of the interpreter domain as JSON text, by the
// serializer's writing rules (JsonTree::ModelWriter) over the domain's own types.
class JsonDeSerialize {
public:
    JsonDeSerialize() = delete;

    // None gives "{}". Throws core::Exception where the rules fail the write.
    static std::string DeSerialize(platform::clr::Domain& r_domain, const platform::clr::Value& r_obj);
};

}  // namespace JsonTree::IL
