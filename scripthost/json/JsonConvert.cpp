/*
 * Forwards to the reader and the writer, whose names run crosswise: ToJson calls DeSerialize,
 * which produces the text, and FromJson calls Serialize, which parses it.
 */
#include "scripthost/json/JsonConvert.h"

#include "scripthost/json/JsonDeSerialize.h"
#include "scripthost/json/JsonSerialize.h"

namespace IL {

std::string JsonConvert::ToJson(platform::clr::Domain& r_domain, const platform::clr::Value& r_obj) {
    return JsonTree::IL::JsonDeSerialize::DeSerialize(r_domain, r_obj);
}

platform::clr::Value JsonConvert::FromJson(platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type,
                                           std::string_view r_json) {
    return JsonTree::IL::JsonSerialize::Serialize(r_domain, r_type, r_json);
}

}  // namespace IL
