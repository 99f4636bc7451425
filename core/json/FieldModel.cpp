#include "core/json/FieldModel.h"

#include <string_view>
#include <unordered_set>

namespace JsonTree {

std::vector<const FieldModel*> SerializedFields(const std::vector<std::vector<const FieldModel*>>& r_chain) {
    std::vector<const FieldModel*> fields;
    std::unordered_set<std::string_view> seen;
    for (const auto& declared : r_chain) {
        for (const FieldModel* field : declared) {
            // A static field is no part of an instance and hides nothing.
            if ((static_cast<std::uint8_t>(field->Marks()) & static_cast<std::uint8_t>(FieldMarks::Static)) != 0)
                continue;
            if (!seen.insert(field->Name()).second) continue;
            if (field->IsSerialized()) fields.push_back(field);
        }
    }
    return fields;
}

}  // namespace JsonTree
