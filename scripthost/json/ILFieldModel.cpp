#include "scripthost/json/ILFieldModel.h"

#include "core/util/Exception.h"
#include "scripthost/json/ILTypeModel.h"

namespace IL {
namespace {

using platform::clr::ManagedRef;
using platform::clr::Value;

JsonTree::FieldMarks MarksOf(const ReflectionCalls::Field& r_field) {
    JsonTree::FieldMarks marks = JsonTree::FieldMarks::None;
    if (r_field.jsonIgnore) marks = marks | JsonTree::JsonIgnore;
    if (r_field.nonSerialized) marks = marks | JsonTree::NonSerialized;
    if (r_field.compilerGenerated) marks = marks | JsonTree::CompilerGenerated;
    return marks;
}

const ManagedRef& Instance(const void* r_object) {
    const ManagedRef* object = static_cast<const Value*>(r_object)->TryObject();
    if (object == nullptr) throw core::Exception("Object reference not set to an instance of an object.");
    return *object;
}

}  // namespace

ILFieldModel::ILFieldModel(const ReflectionCalls& r_calls, ReflectionCalls::Field r_field)
    : FieldModel(r_field.name, MarksOf(r_field)), m_calls(r_calls), m_field(std::move(r_field)) {}

const JsonTree::TypeModel& ILFieldModel::Type() const { return ILTypeModel::For(m_calls.domain(), m_field.type); }

void ILFieldModel::Load(const void* r_object, core::FunctionRef<void(const void*)> r_visit) const {
    Value value = m_calls.GetField(m_field, Instance(r_object));
    r_visit(&value);
}

void ILFieldModel::Store(void* r_object, void* r_value) const {
    m_calls.SetField(m_field, Instance(r_object), *static_cast<const Value*>(r_value));
}

}  // namespace IL
