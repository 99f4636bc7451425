#include "core/json/TypeModel.h"

#include <stdexcept>

#include "core/json/JsonNode.h"

namespace JsonTree {

void TypeModel::Unsupported(const char* r_operation) const {
    throw std::logic_error(std::string(r_operation) + " is not an operation of " + FullName());
}

ScalarValue TypeModel::GetScalar(const void*) const { Unsupported("GetScalar"); }
void TypeModel::SetScalar(void*, const std::optional<ScalarValue>&) const { Unsupported("SetScalar"); }
std::string_view TypeModel::GetText(const void*) const { Unsupported("GetText"); }
void TypeModel::SetText(void*, std::string) const { Unsupported("SetText"); }
std::int64_t TypeModel::GetEnumInteger(const void*) const { Unsupported("GetEnumInteger"); }
std::string TypeModel::GetEnumName(const void*) const { Unsupported("GetEnumName"); }
void TypeModel::SetEnumInteger(void*, std::int32_t) const { Unsupported("SetEnumInteger"); }
bool TypeModel::SetEnumByName(void*, std::string_view) const { Unsupported("SetEnumByName"); }
const TypeModel& TypeModel::ElementType() const { Unsupported("ElementType"); }
void TypeModel::ForEachItem(const void*, core::FunctionRef<void(const void*)>) const { Unsupported("ForEachItem"); }
void TypeModel::CreateSequence(void*, std::size_t) const { Unsupported("CreateSequence"); }
void TypeModel::SetItem(void*, std::size_t, void*) const { Unsupported("SetItem"); }
void TypeModel::AddItem(void*, void*) const { Unsupported("AddItem"); }
const TypeModel& TypeModel::KeyType() const { Unsupported("KeyType"); }
const TypeModel& TypeModel::ValueType() const { Unsupported("ValueType"); }
void TypeModel::ForEachEntry(const void*, core::FunctionRef<void(const void*, const void*)>) const {
    Unsupported("ForEachEntry");
}
void TypeModel::CreateDictionary(void*) const { Unsupported("CreateDictionary"); }
bool TypeModel::TryAddEntry(void*, void*, void*) const { Unsupported("TryAddEntry"); }
const std::vector<const FieldModel*>& TypeModel::Fields() const { Unsupported("Fields"); }
void* TypeModel::CreateObject(void*) const { Unsupported("CreateObject"); }
const void* TypeModel::ObjectOf(const void*) const { Unsupported("ObjectOf"); }
const JsonNode& TypeModel::GetNode(const void*) const { Unsupported("GetNode"); }
void TypeModel::SetNode(void*, JsonNode) const { Unsupported("SetNode"); }

}  // namespace JsonTree
