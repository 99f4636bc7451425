/*
 * Writes a value as JSON by choosing the model of its own runtime type and handing both to
 * ModelWriter.
 */
#include "scripthost/json/JsonDeSerialize.h"

#include "core/json/ModelWriter.h"
#include "scripthost/json/ILTypeModel.h"

namespace JsonTree::IL {

std::string JsonDeSerialize::DeSerialize(platform::clr::Domain& r_domain, const platform::clr::Value& r_obj) {
    if (r_obj.IsNone()) return "{}";
    const ::IL::ILTypeModel& model = ::IL::ILTypeModel::OfValue(r_domain, r_obj);
    return ModelWriter::DeSerialize(model, &r_obj);
}

}  // namespace JsonTree::IL
