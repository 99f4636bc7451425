/*
 * Reads JSON text into a temporary slot built by the type's model and returns the Value found
 * there.
 */
#include "scripthost/json/JsonSerialize.h"

#include "core/json/ModelReader.h"
#include "core/json/ValueSlot.h"
#include "scripthost/json/ILTypeModel.h"

namespace JsonTree::IL {

platform::clr::Value JsonSerialize::Serialize(platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type,
                                              std::string_view r_json) {
    if (!r_type || r_json.empty()) return {};
    const ::IL::ILTypeModel& model = ::IL::ILTypeModel::For(r_domain, r_type);
    ValueSlot slot(model);
    if (!ModelReader::Serialize(model, r_json, slot.Get())) return {};
    // ILTypeModel's slots hold a Value, so the cast fits; it is moved out before the slot ends.
    return std::move(*static_cast<platform::clr::Value*>(slot.Get()));
}

}  // namespace JsonTree::IL
