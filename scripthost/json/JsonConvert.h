#pragma once

#include <string>
#include <string_view>

#include "platform/clr/Domain.h"

namespace IL {

// JSON text of objects of the interpreter domain without a file: what interpreted code's
// JsonTree.JsonConvert calls reach. Errors throw core::Exception.
class JsonConvert {
public:
    JsonConvert() = delete;

    static std::string ToJson(platform::clr::Domain& r_domain, const platform::clr::Value& r_obj);
    static platform::clr::Value FromJson(platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type,
                                         std::string_view r_json);
};

}  // namespace IL
